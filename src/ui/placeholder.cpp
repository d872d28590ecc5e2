// Defines one function with an empty body; calling it changes no state.
void QuintrelPlaceholder() {}
