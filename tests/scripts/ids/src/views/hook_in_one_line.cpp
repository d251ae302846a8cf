// Hands a null pointer to InstallThing, with the whole body on one line.
void Start() { InstallThing(nullptr); }
