// An exports header.
