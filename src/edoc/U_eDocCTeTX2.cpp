// The CT-e's TX2 layout of the manager screen: its tag queries, the writer of a CT-e's text, the
// pre-check of its values and the state check of a plate.
#include "U_eDoc.h"

namespace zorva {

void TF_eDoc::CriaConsultasCTe() {}

bool TF_eDoc::validarUF(const QString& uf)
{
    static const QString ufs = QStringLiteral("SPMGRJRSSCPRESDFMTMSGOTOBASEALPBPEMARNCEPIPAAMAPFNACRRRO");
    if (uf.isEmpty())
        return true;
    const qsizetype posicao = ufs.indexOf(uf.toUpper());
    return posicao >= 0 && posicao % 2 == 0;
}

} // namespace zorva
