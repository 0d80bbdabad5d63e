// SPDX-License-Identifier: MIT
// The two reinforced-concrete gravity-pipe pages: flowing full and flowing partly full.
#include "app/tform1.h"

void TForm1::Button4_1Click() { }
void TForm1::Button5_1Click() { }
void TForm1::RadioButton5_1Click() { }
void TForm1::RadioButton5_2Click() { }
void TForm1::RadioButton5_3Click() { }
void TForm1::RadioButton5_4Click() { }
void TForm1::RadioButton5_5Click() { }
