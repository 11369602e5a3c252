// Anchor for the static library that gathers every engine module.
