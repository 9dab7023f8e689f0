/*
 * Checks whether the settings a boleto is printed with still match those recorded for its account
 * and charge type. ValidaHomologacaoBoleto drives it: it draws a check number, loads the
 * homologation record and joins the current values into one key. While the record is not
 * homologated the key is stored; afterwards it is compared value by value, and differences are
 * saved under the check number. The state is shared by the whole process: the record lasts for one
 * check, while the check number and the pending warning outlive it for the report and
 * AvisaContaEmHomologacao.
 */
#include "U_ValidacaoHomologacaoBoleto.h"

#include "U_EdocImpressaoBoleto/U_EdocImpressaoBoleto.h"
#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "shell/U_Rotinas.h"

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Interaction.h"

#include <QScopeGuard>

namespace zorva {

namespace {

// The record under check. The functions that write the key, the history and the divergences take
// the account, charge type and title from here, so it must be loaded before they are called.
THomologacaoBoleto homologacao;
// Number of the latest check, or 0 while none has run. It groups that check's divergence rows.
qint64 verificacao = 0;
// Set when a check has stored a key for an account not yet homologated, and cleared once the
// warning is shown.
bool avisoPendente = false;

// Source of each value: a column of the title query, or one of the generator's other values.
enum class Fonte { Titulo, Financeiro, Observacao, Posto, DadosAgencia, Vendas };

// One slot of the key. The column name is empty for sources that supply a ready text instead of a
// dataset column.
struct Valor {
    Fonte fonte;
    const char* coluna;
    const char* rotulo;
};

// The order of this table is the format of the stored keys, because values are matched by
// position. Adding or removing an entry makes existing keys differ in size, and swapping two
// entries makes unchanged settings look changed. A label can occur twice, as "Conta
// Correspondente" does, so it does not identify an entry.
const Valor kValores[] = {
    {Fonte::Titulo, "NUMERO_DOCUMENTO_BOLETO", "Número Documento"},
    {Fonte::Titulo, "IMPRESSAO_VENCIMENTO_FAT", "Impressão Vencimento"},
    {Fonte::Titulo, "COMPLEMENTO_CEDENTE", "Complemento Cedente"},
    {Fonte::Titulo, "VALOR_MINIMO_BOLETO", "Valor Mínimo Boleto"},
    {Fonte::Titulo, "NAO_EMITE_BOLETO_FATURAMENTO", "Não Imprimir/Enviar Boleto no Faturamento"},
    {Fonte::Titulo, "TAXA_ADICIONAL", "Taxa Adicional"},
    {Fonte::Titulo, "PERCENTUAL_MORA_DIARIA", "Mora Diária"},
    {Fonte::Titulo, "LOCAL_PAGAMENTO", "Local Pagamento"},
    {Fonte::Titulo, "CARTEIRA", "Carteira"},
    {Fonte::Titulo, "CARTEIRA_IMPRESSAO", "Carteira Boleto"},
    {Fonte::Titulo, "ESPECIE_BOLETO", "Espécie Boleto"},
    {Fonte::Titulo, "NOME_CEDENTE", "Nome Cedente"},
    {Fonte::Titulo, "IMPRIME_ENDERECO_CEDENTE", "Imprime Endereço Cedente"},
    {Fonte::Titulo, "ENDERECO_CEDENTE", "Endereço Cedente"},
    {Fonte::Titulo, "IMPRIME_SACADOR_AVALISTA", "Imprime Sacador Avalista"},
    {Fonte::Titulo, "USO_BANCO_COBRANCA", "Uso Banco"},
    {Fonte::Titulo, "IMPRIME_DIGITO_VERIFICADOR", "Imprime Dígito Verificador"},
    {Fonte::Titulo, "NOSSO_NUMERO_REGRA_PADRAO", "Seguir Regra Padrão para o Nosso Número"},
    {Fonte::Titulo, "ACEITE_COBRANCA", "Aceite"},
    {Fonte::Titulo, "CODIGO_CEDENTE_FORMATADO", "Código Cedente Formatado"},
    {Fonte::Titulo, "CODIGO_CEDENTE", "Código Cedente"},
    {Fonte::Titulo, "DIGITO_CEDENTE", "Dígito Cedente"},
    {Fonte::Titulo, "CODIGO_EMPRESA_BANCO", "Código Empresa Banco"},
    {Fonte::Titulo, "IDENTIFICACAO_EMPRESA_COBRANCA", "Identificação Empresa"},
    {Fonte::Titulo, "SEQ_CONTA_CORRENTE_DEFAULT", "Sequencial Conta Corrente Default"},
    {Fonte::Titulo, "CONTA_CORRENTE_DEFAULT", "Conta Corrente Default"},
    {Fonte::Titulo, "DIGITO_CONTA_CORRENTE_DEFAULT", "Dígito Conta Corrente Default"},
    {Fonte::Titulo, "TIPO_CONTA", "Tipo Conta"},
    {Fonte::Titulo, "MULTA", "Multa"},
    {Fonte::Titulo, "TIPO_IDENTIFICADOR_BOLETO", "Tipo Identificador Boleto"},
    {Fonte::Titulo, "COBRANCA_REGISTRADA", "Cobrança Registrada"},
    {Fonte::Titulo, "TIPO_COBRANCA_CARTEIRA", "Tipo Cobrança"},
    {Fonte::Titulo, "CIP", "CIP"},
    {Fonte::Titulo, "BOLETO_RESPONSABILIDADE", "Responsabilidade Boleto"},
    {Fonte::Titulo, "DIAS_PROTESTO", "Dias Protesto"},
    {Fonte::Titulo, "CODIGO_CONVENIO_PAGAMENTO", "Convênio Pagamento"},
    {Fonte::Titulo, "LINHA_DIGITAVEL_RECIB_PAGADOR", "Imprime Linha Digitável no Recibo do Pagador"},
    {Fonte::Titulo, "OPERACAO_DAYCOVAL", "Operação DAYCOVAL"},
    {Fonte::Titulo, "CODIGO_CEDENTE_DAYCOVAL", "Código Cedente DAYCOVAL"},
    {Fonte::Titulo, "DIGITO_CEDENTE_DAYCOVAL", "Dígito Cedente DAYCOVAL"},
    {Fonte::Titulo, "NOME_BENEFICIARIO", "Nome Beneficiário"},
    {Fonte::Financeiro, "IMPRIME_COMPROVANTE_ENTREGA", "Imprime Comprovante Entrega"},
    {Fonte::Observacao, "", "Observação"},
    {Fonte::Posto, "", "Posto Agência"},
    {Fonte::Titulo, "SEQ_CONTA_CORRESPONDENTE", "Conta Correspondente"},
    {Fonte::Titulo, "BANCO_CORRESPONDENTE", "Banco Correspondente"},
    {Fonte::DadosAgencia, "", "Agencia Default"},
    {Fonte::DadosAgencia, "", "Dígito Agência Default"},
    {Fonte::DadosAgencia, "", "Agência Correspondente"},
    {Fonte::DadosAgencia, "", "Dígito Agência Correspondente"},
    {Fonte::DadosAgencia, "", "Conta Correspondente"},
    {Fonte::DadosAgencia, "", "Dígito Conta Correspondente"},
    {Fonte::Vendas, "DESCONTO_ABATIMENTO_BOLETO", "Desconto Abatimento Boleto"},
    {Fonte::Titulo, "NOSSO_NUMERO_INI", "Início Faixa"},
    {Fonte::Titulo, "NOSSO_NUMERO_FIM", "Fim Faixa"},
    {Fonte::Titulo, "PREFIXO_BOLETO", "Prefixo/Código Convenio"},
    {Fonte::Titulo, "QUANTIDADE_RESTA_MSG", "Quantidade para Aviso"},
    {Fonte::Titulo, "FLAG_MENSAGEM", "Exibir Aviso de Término da Faixa"},
};

// The percent sign must be replaced first: "A|5%" becomes "A%7C5%25". In the other order the
// percent sign of a fresh "%7C" would be escaped again, giving "A%257C5%25".
QString protege(const QString& valor)
{
    return QString(valor).replace(u'%', QStringLiteral("%25")).replace(u'|', QStringLiteral("%7C"));
}

// Undoes protege in the opposite order. A literal "%7C" is stored as "%257C" and comes back as
// "%7C"; restoring the percent sign first would turn it into a bar.
QString restaura(const QString& valor)
{
    return QString(valor).replace(QStringLiteral("%7C"), QStringLiteral("|")).replace(QStringLiteral("%25"), QStringLiteral("%"));
}

// A closed or empty dataset and a missing column all give an empty text, so the value keeps its
// slot in the key and the later positions do not shift.
QString coluna(const db::Dataset& q, const char* nome)
{
    if (!q.Active() || q.IsEmpty())
        return {};
    const db::Field* campo = q.FindField(QString::fromLatin1(nome));
    return campo ? campo->AsString() : QString();
}

// An empty version or "0" counts as "1". The answer depends on the loaded record, and on a cleared
// one it is "1" as well.
QString versao()
{
    const QString v = homologacao.Versao_chave_boleto.trimmed();
    return v.isEmpty() || v == QLatin1String("0") ? QStringLiteral("1") : v;
}

db::Connection& conexao()
{
    return BaseDados();
}

} // namespace

// Built from kValores on the first call and kept. Label i therefore belongs to value i of the key.
const QStringList& RotulosChaveHomologacao()
{
    static const QStringList rotulos = [] {
        QStringList r;
        for (const Valor& v : kValores)
            r << QString::fromUtf8(v.rotulo);
        return r;
    }();
    return rotulos;
}

qint64 VerificacaoHomologacaoAtual()
{
    return verificacao;
}

// Walks kValores and adds exactly one value per entry, so the key always has as many parts as the
// table, whatever the datasets contain.
QString MontaChaveHomologacao(const db::Dataset& titulo, const db::Dataset& financeiro, const db::Dataset& vendas,
                              const QString& observacao, const QString& postoAgencia, const QString& dadosAgencia)
{
    const QStringList agencia = dadosAgencia.split(u'|');
    QStringList valores;
    int posicaoAgencia = 0;
    for (const Valor& v : kValores) {
        switch (v.fonte) {
        case Fonte::Titulo:
            valores << coluna(titulo, v.coluna);
            break;
        case Fonte::Financeiro:
            valores << coluna(financeiro, v.coluna);
            break;
        case Fonte::Vendas:
            valores << coluna(vendas, v.coluna);
            break;
        case Fonte::Observacao:
            valores << observacao;
            break;
        case Fonte::Posto:
            valores << postoAgencia;
            break;
        case Fonte::DadosAgencia:
            // The agency values arrive as one text separated by bars and are handed out in turn.
            // For "1234|5" the first two agency entries get 1234 and 5, and the rest get an empty
            // text, since value() accepts an index past the end.
            valores << agencia.value(posicaoAgencia++);
            break;
        }
    }
    // Escaping comes before the join, so a bar inside a value, such as one in the free-text
    // remark, does not split it into two parts.
    for (QString& valor : valores)
        valor = protege(valor);
    return valores.join(u'|');
}

void LimpaHomologacaoBoleto()
{
    homologacao = THomologacaoBoleto();
}

// Loads the record into the shared variable and also returns it. When the pair has no row the
// record stays cleared, and callers recognise that by an id of 0.
THomologacaoBoleto CarregaHomologacaoBoleto(double especie, double conta)
{
    LimpaHomologacaoBoleto();
    db::Query q(conexao(), QStringLiteral("select id_homologacao_boleto, homologado, chave_boleto, data_chave_boleto,\n"
                                          "       usuario_chave_boleto, versao_chave_boleto, id_especie_cobranca, sequencial_conta_corrente\n"
                                          "  from ZORVA_FIN.homologacao_boleto\n"
                                          " where sequencial_conta_corrente = :conta and id_especie_cobranca = :especie"));
    q.bind(QStringLiteral("conta"), qint64(conta));
    q.bind(QStringLiteral("especie"), qint64(especie));
    q.exec();
    // The values are read by position, so their indexes must follow the order of the select list.
    if (q.next()) {
        homologacao.Id_homologacao_boleto = q.value(0).toDouble();
        // A database null is kept as an empty QVariant; ValidaHomologacaoBoleto treats it like
        // "0", not yet homologated.
        homologacao.Homologado = q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toString());
        homologacao.Chave_boleto = q.value(2).toString();
        homologacao.Data_chave_boleto = q.value(3).toString();
        homologacao.Usuario_chave_boleto = q.value(4).toString();
        homologacao.Versao_chave_boleto = q.value(5).toString();
        homologacao.Id_especie_cobranca = q.value(6).toDouble();
        homologacao.sequencial_conta_corrente = q.value(7).toDouble();
    }
    return homologacao;
}

// Stores the coded key in the loaded record and adds a history row. Both statements use one
// timestamp and user, so the two can be matched.
void GravaChaveHomologacao(const QString& chaveCodificada)
{
    const QDateTime agora = DataHoraServidor();
    const QString usuario = UsuarioBanco();
    bool numero = false;
    // A version that is not a number leaves the flag false, and "1" is stored instead.
    const int versaoChave = versao().toInt(&numero);
    // NVL turns a missing homologado into 0 and leaves an existing value alone, so storing a key
    // does not homologate the account.
    db::Query::run(conexao(),
                   QStringLiteral("update ZORVA_FIN.homologacao_boleto set chave_boleto = :chave, data_chave_boleto = :data,\n"
                                  "       usuario_chave_boleto = :usuario, versao_chave_boleto = :versao,\n"
                                  "       homologado = NVL(homologado, 0)\n"
                                  " where id_homologacao_boleto = :id"),
                   {{QStringLiteral("chave"), chaveCodificada},
                    {QStringLiteral("data"), agora},
                    {QStringLiteral("usuario"), usuario},
                    {QStringLiteral("versao"), QString::number(numero ? versaoChave : 1)},
                    {QStringLiteral("id"), qint64(homologacao.Id_homologacao_boleto)}});
    // The title comes from the shared record, where the check puts it after loading.
    db::Query::run(conexao(),
                   QStringLiteral("insert into ZORVA_FIN.historico_homologacao (id_historico_homologacao, sequencial_conta_corrente,\n"
                                  "  id_especie_cobranca, tipo, sequencial_titulo_receber, usuario, data)\n"
                                  "values (zorva_fin.sq_historico_homologacao.nextval, :conta, :especie, 'B', :titulo, :usuario, :data)"),
                   {{QStringLiteral("conta"), qint64(homologacao.sequencial_conta_corrente)},
                    {QStringLiteral("especie"), qint64(homologacao.Id_especie_cobranca)},
                    {QStringLiteral("titulo"), qint64(homologacao.Sequencial_titulo_receber)},
                    {QStringLiteral("usuario"), usuario},
                    {QStringLiteral("data"), agora}});
}

// Saves one changed value under the current check number. The values are expected in readable
// form, already unescaped.
void GravaDivergenciaHomologacao(const QString& campo, const QString& antigo, const QString& novo)
{
    db::Query::run(conexao(),
                   QStringLiteral("insert into ZORVA_FIN.divergencia_homologacao_boleto (id_verificacao, sequencial_conta_corrente,\n"
                                  "  id_especie_cobranca, sequencial_titulo_receber, campo_alterado, valor_antigo, valor_novo)\n"
                                  "values (:verificacao, :conta, :especie, :titulo, :campo, :antigo, :novo)"),
                   {{QStringLiteral("verificacao"), verificacao},
                    {QStringLiteral("conta"), qint64(homologacao.sequencial_conta_corrente)},
                    {QStringLiteral("especie"), qint64(homologacao.Id_especie_cobranca)},
                    {QStringLiteral("titulo"), qint64(homologacao.Sequencial_titulo_receber)},
                    {QStringLiteral("campo"), campo},
                    {QStringLiteral("antigo"), antigo},
                    {QStringLiteral("novo"), novo}});
}

// Compares by position, which makes sense only for lists of equal size. With 3 stored and 4
// current values, a single row with "3" and "4" is saved, a message appears and no value is
// compared.
void ComparaCamposChave(const QStringList& armazenados, const QStringList& atuais)
{
    if (armazenados.size() != atuais.size()) {
        GravaDivergenciaHomologacao(QStringLiteral("ALTERAÇÃO NA QUANTIDADE DE REGISTRO QUE COMPÕEM A CHAVE"),
                                    QString::number(armazenados.size()), QString::number(atuais.size()));
        ui::MessageBox(QStringLiteral("Houve Alteração na quantidade de registro que compõem a chave de homologação!"), QStringLiteral(".:: Erro ::."),
                       ui::mbOK, ui::mtError);
        return;
    }
    const QStringList& rotulos = RotulosChaveHomologacao();
    // The bound also covers the label list, so a key with more parts than there are labels does
    // not read past its end.
    for (qsizetype i = 0; i < std::min<qsizetype>(armazenados.size(), rotulos.size()); ++i)
        if (armazenados[i] != atuais[i])
            GravaDivergenciaHomologacao(rotulos[i], restaura(armazenados[i]), restaura(atuais[i]));
}

// Takes the current key in plain form and decodes the stored one to match it. Versions other than
// 1 are not compared, so they add no divergences.
void ComparaChaveHomologacao(const QString& chave)
{
    QString armazenada = homologacao.Chave_boleto;
    if (!armazenada.isEmpty())
        armazenada = CodificaTextoChave(QStringLiteral("D"), armazenada, QString());
    if (versao() == QLatin1String("1"))
        ComparaCamposChave(SeparaTexto(armazenada, QStringLiteral("|")), SeparaTexto(chave, QStringLiteral("|")));
}

// Removes the rows of the latest check; with number 0 there is nothing to remove.
void ExcluiDivergenciasHomologacao()
{
    if (verificacao != 0)
        db::Query::run(conexao(), QStringLiteral("delete zorva_fin.divergencia_homologacao_boleto where id_verificacao = :verificacao"),
                       {{QStringLiteral("verificacao"), verificacao}});
}

// The number is tested first, so the database is not asked when no check has run.
bool ExisteDivergenciaHomologacao()
{
    return verificacao != 0
           && db::Query::scalar(conexao(),
                                QStringLiteral("select count(1)qtde from ZORVA_FIN.divergencia_homologacao_boleto where id_verificacao = :verificacao"),
                                {{QStringLiteral("verificacao"), verificacao}})
                      .toInt()
                  > 0;
}

void ValidaHomologacaoBoleto(TF_eDocImpressaoBoleto& gerador)
{
    // Clears the record on every way out, exceptions included, so one boleto's account data cannot
    // reach the next check. The check number and the warning flag are deliberately not part of it.
    const auto limpa = qScopeGuard([] { LimpaHomologacaoBoleto(); });
    avisoPendente = false;
    const db::Dataset& titulo = *gerador.Q_Impressao_Boleto_Laser;
    // Without a title row there is nothing to check; the previous check number and its rows stay
    // as they are.
    if (!titulo.Active() || titulo.IsEmpty())
        return;
    // Has to come before the new number is drawn, because the old rows are found by the old
    // number.
    ExcluiDivergenciasHomologacao();
    verificacao = ProximoValorSequencia(QStringLiteral("ZORVA_FIN.SQ_VERIFICACAO_HOMOLOGACAO"));
    LimpaHomologacaoBoleto();
    // A correspondent account takes precedence: with default account 10 and correspondent 25, the
    // record of account 25 is used. The default applies when the correspondent is null.
    const db::Field& correspondente = titulo.FieldByName(QStringLiteral("SEQ_CONTA_CORRESPONDENTE"));
    const double conta = correspondente.IsNull() ? titulo.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).AsFloat()
                                                 : correspondente.AsFloat();
    CarregaHomologacaoBoleto(titulo.FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).AsFloat(), conta);
    // No homologation record for this account and charge type: the check ends with a new number
    // and no divergences.
    if (homologacao.Id_homologacao_boleto == 0)
        return;
    // Set after loading, since CarregaHomologacaoBoleto resets the whole record and would erase
    // it.
    homologacao.Sequencial_titulo_receber = titulo.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsFloat();
    QString chave;
    if (versao() == QLatin1String("1"))
        chave = MontaChaveHomologacao(titulo, *gerador.Q_ParametrosFinanceiro, *gerador.Q_Parametros, gerador.V_ObservacaoBoleto,
                                      gerador.V_PostoAgencia, gerador.V_DadosAgenciaBoleto);
    const QString codificada = chave.isEmpty() ? QString() : CodificaTextoChave(QStringLiteral("E"), chave, QString());
    const QString homologado = homologacao.Homologado.toString().trimmed();
    // Not homologated yet: the current settings become the stored key, replacing the one before,
    // and the user is to be warned. Any other value means homologated, and the stored key is then
    // left untouched and compared.
    if (homologado.isEmpty() || homologado == QLatin1String("0")) {
        GravaChaveHomologacao(codificada);
        avisoPendente = true;
        return;
    }
    // Receives the plain key, not the coded one, because the comparison decodes the stored key.
    ComparaChaveHomologacao(chave);
}

// Kept apart from the check so that the caller chooses when the message appears. The flag is
// cleared before the box opens, so one check leads to one warning at most.
void AvisaContaEmHomologacao()
{
    if (!avisoPendente)
        return;
    avisoPendente = false;
    ui::MessageBox(QStringLiteral("ATENÇÃO! Conta Corrente em Homologação!"), QStringLiteral(".:: Advertência ::."), ui::mbOK, ui::mtWarning);
}

} // namespace zorva
