// The large projects the benchmarks time: forms of panels holding objects
// drawn from every kind, so that trees have the depth real forms have.
#pragma once

#include "model/FormStream.h"

#include <vector>

namespace dovetrel::bench {

// Forms named Form1, Form2 ... of `objectsPerForm` objects each.
std::vector<TFormModel> makeForms(int forms, int objectsPerForm);
// How many kinds the forms draw from.
int kindCount();

} // namespace dovetrel::bench
