// Replaced by the Tessel compiler.
