// A numeric header.
