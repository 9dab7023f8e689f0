// Stand-ins for what other parts of the screen provide.
#include "edoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

namespace zorva {

db::Dataset* TF_eDoc::selecionarNFe()
{
    if (!Q_NFeSelecionada)
        Q_NFeSelecionada = CriaConsultaTela(
            this, QStringLiteral("Q_NFeSelecionada"),
            QStringLiteral("SELECT nf.id_nota_fiscal, nf.numero_documento, nf.serie, nf.situacao, nf.codigo_empresa,\n"
                           "       nf.nome_dest, nf.id_entidade_dest, nf.chave_acesso, nf.forma_emissao\n"
                           "  FROM ZORVA_NFE.NOTA_FISCAL nf\n"
                           " WHERE nf.id_nota_fiscal IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1)\n"
                           " ORDER BY nf.numero_documento"));
    LimpaClausulaIn(1);
    if (db::Dataset* lista = retornarQueryAtiva(); lista && lista->Active())
        for (lista->First(); !lista->Eof(); lista->Next())
            if (lista->FieldByName(QStringLiteral("SEL")).AsInteger() == 1)
                GravaClausulaIn(1, lista->FieldByName(QStringLiteral("ID_NOTA_FISCAL")).Value());
    Q_NFeSelecionada->Close();
    Q_NFeSelecionada->Open();
    return Q_NFeSelecionada;
}

void TF_eDoc::verificaSelecaoObservacoes(db::Dataset& selecao)
{
    if (selecao.IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Selecione uma nota para prosseguir!"), ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
}

void TF_eDoc::mostrarObservacoesNota(const QVariant&)
{
    ui::MessageDlg(QStringLiteral("Não disponível nesta versão."), ui::mtWarning, ui::mbOK);
}

void TF_eDoc::verificarViagemRomaneio(double) {}

void TF_eDoc::verificarMDFeViagem(double) {}

void TF_eDoc::carregarModosNFe() {}

} // namespace zorva
