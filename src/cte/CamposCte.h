#pragma once
// How the editor reads a value of the CT-e row: blanks count as empty, an empty number as 0.
#include "platform/db/Dataset.h"

namespace zorva::campos {

inline bool vazio(const db::Field& campo)
{
    return campo.IsNull() || campo.AsString().trimmed().isEmpty();
}

inline double numeroOuZero(const db::Field& campo)
{
    return vazio(campo) ? 0 : campo.AsFloat();
}

} // namespace zorva::campos
