// The public header.
