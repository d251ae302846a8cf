// Declares Start ahead of its definition, which hands a null pointer to SetOther.
void Start();

void Start() {
    SetOther(nullptr);
}
