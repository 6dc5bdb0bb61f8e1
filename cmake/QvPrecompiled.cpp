// The one source of the target that makes the program's precompiled header.
