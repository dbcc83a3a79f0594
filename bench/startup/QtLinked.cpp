// A program that does nothing but is linked to Qt Core and Gui: the dynamic
// loader maps and binds them and their libraries, and it exits. The comparison
// script times it beside the render tool as the floor of any process that
// draws with Qt.
int main()
{
    return 0;
}
