// The source of the libraries that only build a precompiled header.
