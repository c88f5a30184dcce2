// Entry point of the main program.
int main()
{
    return 0;
}
