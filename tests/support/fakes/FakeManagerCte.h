#pragma once
// The processed CT-e the fake manager gives back: the document built from the TX2 it was sent,
// every value at the element its tag names, in the public layout's (4.00) order and groups, with
// the authorisation protocol the fake gave.
#include "FakeManager.h"

#include <QStringList>

namespace zorva::fakes {

// doc: the CT-e's lines, from "incluirCTe" up to the next CT-e (its repeated blocks included).
QString cteProcDoTx2(const QStringList& doc, const FakeManagerDocument& d);

} // namespace zorva::fakes
