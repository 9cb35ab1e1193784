// A plates header.
