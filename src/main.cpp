// Entry point; the program itself is assembled in the process layer.
int main() { return 0; }
