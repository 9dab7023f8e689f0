#pragma once
// What the console's copy button uses of the copy dialog (TF_CteCopiar, "Cte Copiar"), which
// makes a new CT-e out of an existing one of the console's company and issuer.
#include "ServicoTela.h"

#include <QtGlobal>

namespace zorva {

class TelaCteCopiar {
public:
    virtual ~TelaCteCopiar() = default;

    // Opens the origin (the CT-e of that id, company and issuer) and puts its number in the
    // dialog's number box.
    virtual void AbreOrigem(qint64 idCte, qint64 codigoEmpresa, qint64 codigoEmitente) = 0;
    virtual int ShowModal() = 0;

    static std::unique_ptr<TelaCteCopiar> Indisponivel(QWidget* dono);
};

} // namespace zorva
