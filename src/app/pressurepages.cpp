// SPDX-License-Identifier: MIT
// The five pressure-pipe pages: steel, cast iron, asbestos-cement, plastic and UPVC.
#include "app/tform1.h"

void TForm1::Button1_1Click() { }
void TForm1::Button2_1Click() { }
void TForm1::Button3_1Click() { }
void TForm1::Button6_1Click() { }
void TForm1::Button8_3Click() { }
