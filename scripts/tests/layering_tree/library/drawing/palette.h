// A drawing header.
