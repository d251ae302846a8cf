#pragma once

// The toolkit's stock buttons (OK, Cancel, Yes, No, ...) in the program's
// language: called whenever the texts have been loaded.
void ApplyStockButtonTexts();
