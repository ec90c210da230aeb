// The sun map keeps the window depth the rasteriser writes itself; the clamp to 0.9999 is
// applied where the map is read.
void main() {}
