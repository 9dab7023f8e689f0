// The receivable titles of the CT-e (page "Cobrança"): their generation, and a title added or
// changed through the receivables list, which the editor drives without showing it, or deleted
// with its link.
#include "Comum.h"

#include "cte/ServicosTitulosReceber.h"

#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

using campos::numeroOuZero;
using campos::vazio;

// The payer's entity column of each payer role.
const char* const kEntidadePagador[] = {"REMETENTE_ID_ENTIDADE", "EXPEDIDOR_ID_ENTIDADE", "RECEBEDOR_ID_ENTIDADE",
                                        "DESTINATARIO_ID_ENTIDADE", "TOMADOR_ID_ENTIDADE"};

} // namespace

void TF_CteDetalhe::GeraTitulosReceber()
{
    const QString situacao = campo("SITUACAO").AsString();
    if (situacao == QLatin1String("C") || situacao == QLatin1String("A")
        || numeroOuZero(campo("VALOR_PRESTACAO_SERVICO_TOTAL")) <= 0)
        return;
    gravaCteSeEditando();
    try {
        db::Query::run(BaseDados(), QStringLiteral("begin\n  zorva_fis.pkg_cte.gerar_titulos(:p_id_cte);\nend;"),
                       {{QStringLiteral("p_id_cte"), idCte()}});
    } catch (const std::exception&) {
        // One message for one failure: the error dialog says what and why.
        throw std::runtime_error((QStringLiteral("Erro ao gerar títulos a receber!\r")
                                  + ui::exceptionMessage(std::current_exception()))
                                     .toStdString());
    }
    Reabre(*Q_CteTituloReceber);
}

// The receivables list narrowed to one title (or to none with -1), with this CT-e's new-row
// routine on its query.
std::unique_ptr<ListaTitulosReceber> TF_CteDetalhe::listaTitulosReceber(const QVariant& chave, const QString& situacoes)
{
    std::unique_ptr<ListaTitulosReceber> lista = ServicoTela<ListaTitulosReceber>::Cria(this);
    lista->cte = 1;
    db::Dataset& titulos = lista->Q_Titulo_Receber();
    titulos.Close();
    titulos.ParamByName(QStringLiteral("empresa")).SetValue(campo("CODIGO_EMPRESA").Value());
    titulos.ParamByName(QStringLiteral("chave")).SetValue(chave);
    for (const char* parametro : {"aberto", "liquidado", "vencido"})
        titulos.ParamByName(QLatin1String(parametro)).SetValue(situacoes);
    titulos.Open();
    ListaTitulosReceber* dono = lista.get();
    titulos.AfterInsert = [this, dono](db::Dataset& titulo) { novoTituloReceberCTe(*dono, titulo); };
    return lista;
}

void TF_CteDetalhe::insereTituloReceber()
{
    gravaCteSeEditando();
    listaTitulosReceber(-1, QStringLiteral("N"))->B_NovoClick();
    Reabre(*Q_CteTituloReceber);
}

void TF_CteDetalhe::novoTituloReceberCTe(ListaTitulosReceber& lista, db::Dataset& DataSet)
{
    lista.Q_Titulo_ReceberAfterInsert(DataSet);
    lista.cte = 1;
    lista.id_cte = double(idCte());
    const int papel = int(numeroOuZero(campo("TOMADOR_PAPEL")));
    if (papel < 0 || papel >= int(std::size(kEntidadePagador)))
        return;
    const double entidade = numeroOuZero(campo(kEntidadePagador[papel]));
    if (entidade <= 0)
        return;
    const double cliente = BuscaValorCampo(QStringLiteral("ZORVA_FIN.CLIENTE"), QStringLiteral("CODIGO_CLIENTE"),
                                           QStringLiteral("ID_ENTIDADE"), QString(), entidade)
                               .toDouble();
    if (cliente <= 0)
        return;
    const db::Field& localReceber = campo("EMPRESA_LOCAL_RECEBER");
    DataSet.FieldByName(QStringLiteral("CODIGO_EMPRESA"))
        .SetValue(vazio(localReceber) ? campo("CODIGO_EMPRESA").Value() : localReceber.Value());
    DataSet.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(qint64(cliente));
    DataSet.FieldByName(QStringLiteral("ORIGEM")).SetValue(QStringLiteral("D"));
    const double contador = Q_CteTituloReceber->IsEmpty()
                                ? 0
                                : numeroOuZero(Q_CteTituloReceber->FieldByName(QStringLiteral("CONTADOR")));
    DataSet.FieldByName(QStringLiteral("NUMERO_TITULO"))
        .SetValue(campo("NUMERO_DOCUMENTO").AsString() + u'-' + QString::number(qint64(contador) + 1));
}

void TF_CteDetalhe::excluiTituloReceber(const QVariant& chave)
{
    if (ui::MessageDlg(QStringLiteral("Deseja excluir este Título a receber?"), ui::mtConfirmation,
                       ui::mbYes | ui::mbNo)
        != ui::mrYes)
        return;
    gravaCteSeEditando();
    {
        db::TransactionGuard guarda(BaseDados());
        const ParametrosConsulta titulo{{QStringLiteral("titulo"), chave}};
        db::Query::run(BaseDados(),
                       QStringLiteral("DELETE FROM ZORVA_FIS.CTE_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :titulo"),
                       titulo);
        db::Query::run(BaseDados(),
                       QStringLiteral("DELETE FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :titulo"),
                       titulo);
        guarda.commit();
    }
    Reabre(*Q_CteTituloReceber);
}

void TF_CteDetalhe::btInsereCobrancaClick(QObject*)
{
    if (btInsereCobranca->isEnabled())
        insereTituloReceber();
}

// The title editor saves the title itself; the grid shows the change when it is next read.
void TF_CteDetalhe::btAlteraCobrancaClick(QObject*)
{
    if (!btAlteraCobranca->isEnabled() || Q_CteTituloReceber->IsEmpty())
        return;
    listaTitulosReceber(Q_CteTituloReceber->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value(),
                        QStringLiteral("S"))
        ->B_AlteraClick();
}

void TF_CteDetalhe::btExcluiCobrancaClick(QObject*)
{
    if (!btExcluiCobranca->isEnabled())
        return;
    excluiTituloReceber(Q_CteTituloReceber->IsEmpty()
                            ? QVariant(0)
                            : Q_CteTituloReceber->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value());
}

} // namespace zorva
