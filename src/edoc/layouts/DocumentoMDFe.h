#pragma once
// One manifest (MDF-e) on its way to the manager: the builder fills MDFe and chave_acesso, the
// lot send owns the record and carries the emission mode's name in it.
#include <QString>
#include <QStringList>

namespace zorva {

struct TMDFe {
    int id_mdfe = 0;
    QStringList MDFe;
    QString chave_acesso;
    QString descricaoFormaEmissao;
    QString situacao;
    QString descricao_situacao;
    QString retorno_completo;
};

} // namespace zorva
