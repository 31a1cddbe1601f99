// A program linked with one floor of the windows and the floors below it, every object file
// included: it links only while nothing in those floors calls into a floor above them.
int main()
{
    return 0;
}
