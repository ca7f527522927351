# Libraries each benchmark program links, by program name.
