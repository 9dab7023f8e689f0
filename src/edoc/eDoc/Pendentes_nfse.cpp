// Stand-ins for what other parts of the screen provide.
#include "edoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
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

namespace zorva {

bool TF_eDoc::validarSelecaoNFe(db::Dataset& selecao, const QString&)
{
    if (selecao.IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Nenhum documento selecionado!"), ui::mtWarning, ui::mbOK);
        return false;
    }
    return true;
}

namespace {
void situacaoNota(int id, const char* situacao)
{
    db::Query::run(BaseDados(), QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = :s WHERE ID_NOTA_FISCAL = :id"),
                   {{QStringLiteral("s"), QString::fromLatin1(situacao)}, {QStringLiteral("id"), id}});
}
} // namespace

void TF_eDoc::setarSituacaoNFeProcessamento(int id) { situacaoNota(id, "P"); }
void TF_eDoc::atualizarNumeracaoNFe(db::Dataset&) {}
void TF_eDoc::atualizarListaNFe(db::Dataset&) {}
void TF_eDoc::setarSituacaoNFeAutorizada(const TRetornoManager& r) { situacaoNota(int(r.id_documento), "A"); }
void TF_eDoc::setarSituacaoNFeDenegada(int id) { situacaoNota(id, "G"); }
void TF_eDoc::setarSituacaoNFeCancelada(const QString&, const QString&, const QString&, int id) { situacaoNota(id, "C"); }
void TF_eDoc::setarSituacaoNFeDigitacao(int id) { situacaoNota(id, "D"); }
void TF_eDoc::gerarBoletosNFe(db::Dataset&) {}
void TF_eDoc::informarChaveNFSe(const QString&) {}

void TF_eDoc::exibirRetornoDocumento(const TRetornoManager& r, const QString& prefixo)
{
    const QString numero = r.numero_documento;
    const bool contingencia = r.situacao == QLatin1String("P")
        && QStringList{QStringLiteral("FS-DA"), QStringLiteral("DPEC"), QStringLiteral("SCAN"), QStringLiteral("EPEC")}.contains(
            r.descricaoFormaEmissao);
    if (contingencia || r.situacao == QLatin1String("C") || r.situacao == QLatin1String("A"))
        exibirLog(prefixo + QStringLiteral(": ") + numero + QStringLiteral(" : ") + r.descricaoRetorno, ui::clGreen);
    else
        exibirLog(prefixo + QStringLiteral(": ") + numero + QStringLiteral(" : Código ") + r.codigoRetorno.trimmed()
                      + QStringLiteral("  ") + r.descricaoRetorno,
                  QStringList{QStringLiteral("P"), QStringLiteral("D"), QStringLiteral("G")}.contains(r.situacao) ? ui::clRed
                                                                                                                   : ui::clBlack);
}

} // namespace zorva
