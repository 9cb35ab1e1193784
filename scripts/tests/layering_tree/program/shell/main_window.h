// A program header.
