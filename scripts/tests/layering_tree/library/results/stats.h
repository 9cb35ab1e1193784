// A results header.
