#include "RegrasModalidade.h"

#include "TabelasModalidade.h"

#include "cce/U_CartaCorrecaoEletronicaDetalheCTeItem/Apoio.h"
#include "cte/LinhasCte.h"
#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Rotinas.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Form.h"
#include "platform/ui/Interaction.h"

#include <algorithm>
#include <cmath>

namespace zorva {

namespace {

// The row's own columns, written by insert and modify.
const QStringList kColunas = {
    QStringLiteral("VALOR"), QStringLiteral("MODALIDADE_PAGAMENTO"), QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"),
    QStringLiteral("TIPO_PESSOA_FAVORECIDO"), QStringLiteral("CNPJ_CPF_FAVORECIDO"),
    QStringLiteral("CODIGO_BANCO_FORNECEDOR"), QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"),
    QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"), QStringLiteral("CONTA_CORRENTE_FORNECEDOR"),
    QStringLiteral("DIGITO_CONTA_FORNECEDOR"), QStringLiteral("TIPO_DOCUMENTO"), QStringLiteral("CAMPO_LIVRE"),
    QStringLiteral("FINALIDADE_DOC"), QStringLiteral("TIPO_CONTA"), QStringLiteral("INSTRUCAO"),
    QStringLiteral("CARTEIRA"), QStringLiteral("VALOR_DOCUMENTO"), QStringLiteral("FATOR_VENCIMENTO"),
    QStringLiteral("CODIGO_BANCO"), QStringLiteral("DIGITO_CODIGO_BARRA"), QStringLiteral("NOSSO_NUMERO"),
    QStringLiteral("MOEDA"), QStringLiteral("CODIGO_EMPRESA_LOCAL"), QStringLiteral("HORA_CONSULTA_SALDO"),
    QStringLiteral("CODIGO_BANCO_MODALIDADE"), QStringLiteral("CODIGO_COMPENSACAO"),
    QStringLiteral("ID_PARAMETRO_PAGAMENTO_INSS"), QStringLiteral("DESCRICAO_MODALIDADE"),
    QStringLiteral("TIPO_CONTRIBUINTE"), QStringLiteral("ID_CONTRIBUINTE"), QStringLiteral("NOME_CONTRIBUINTE"),
    QStringLiteral("CODIGO_RECEITA_TRIBUTO"), QStringLiteral("NUMERO_REFERENCIA_TRIBUTO"),
    QStringLiteral("CODIGO_DIVIDA_ATIVA"), QStringLiteral("INSCRICAO_ESTADUAL"),
    QStringLiteral("NUMERO_PARCELA_NOTIFICACAO"), QStringLiteral("EXERCICIO"), QStringLiteral("RENAVAM"),
    QStringLiteral("NOVO_RENAVAM"), QStringLiteral("UNIDADE_FEDERATIVA"), QStringLiteral("CODIGO_MUNICIPIO"),
    QStringLiteral("PLACA"), QStringLiteral("VALOR_RECEITA_BRUTA_ACUMULADA"), QStringLiteral("VALOR_HONORARIO"),
    QStringLiteral("VALOR_OUTRAS_ENTIDADES"), QStringLiteral("PAGAMENTO_FGTS"), QStringLiteral("ID_FGTS"),
    QStringLiteral("NUMERO_LACRE_CONECT_SOCIAL"), QStringLiteral("DIGITO_LACRE_CONECT_SOCIAL"),
    QStringLiteral("CODIGO_FILIAL"), QStringLiteral("LINHA_DIGITAVEL_BOLETO"), QStringLiteral("CODIGO_INDICE"),
    QStringLiteral("CODIGO_BARRA_BOLETO"), QStringLiteral("ID_TIPO_CODBAR"), QStringLiteral("CODIGO_RASTREAMENTO"),
    QStringLiteral("RECONHECIMENTO_DIVIDA"), QStringLiteral("CODIGO_MOTIVO_ALEGACAO"),
    QStringLiteral("DATA_VENCIMENTO_BOLETO"), QStringLiteral("DATA_PAGAMENTO_BOLETO"),
    QStringLiteral("RAZAO_SOCIAL_PAGADOR"), QStringLiteral("TIPO_PESSOA_PAGADOR"), QStringLiteral("CNPJ_CPF_PAGADOR"),
    QStringLiteral("RAZAO_SOCIAL_SACADOR"), QStringLiteral("TIPO_PESSOA_SACADOR"), QStringLiteral("CNPJ_CPF_SACADOR"),
    QStringLiteral("TIPO_CHAVE"), QStringLiteral("CHAVE_PIX"), QStringLiteral("PIX_QRCODE"),
    QStringLiteral("INDICATIVO_FORMA_PAGAMENTO"), QStringLiteral("COMP_TIPO_SERVICO"), QStringLiteral("FINALIDADE_TED"),
};

// Read from the row, else from the supplier, else from his entity's first active account.
const QStringList kColunasPadraoConta = {
    QStringLiteral("CODIGO_BANCO_FORNECEDOR"), QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"),
    QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"), QStringLiteral("CONTA_CORRENTE_FORNECEDOR"),
    QStringLiteral("DIGITO_CONTA_FORNECEDOR"), QStringLiteral("TIPO_PESSOA_FAVORECIDO"),
    QStringLiteral("TIPO_CHAVE"), QStringLiteral("CHAVE_PIX"),
};

QStringList ColunasProprias()
{
    QStringList proprias;
    for (const QString& coluna : kColunas)
        if (!kColunasPadraoConta.contains(coluna))
            proprias << QStringLiteral("M.") + coluna;
    return proprias;
}

const QString kSqlTotalLancado = QStringLiteral(
    "(SELECT NVL(SUM(X.VALOR), 0) FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE X"
    " WHERE X.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR%1)");
const QString kSqlRetorno = QStringLiteral(
    " AND EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I"
    " WHERE I.ID_TITULO_PAGAR_MODALIDADE = X.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = '%1')");

bool Vazio(const db::Field& campo)
{
    return campo.AsString().trimmed().isEmpty();
}

// A code read as a number: empty is 0; a code that is not a number fails the post with the
// platform's conversion error.
int ComoNumero(const QString& codigo)
{
    return codigo.trimmed().isEmpty() ? 0 : text::StrToInt(codigo.trimmed());
}

double ArredondaPorTexto(double valor)
{
    return text::StrToFloat(text::FormatFloat(QStringLiteral("0.00"), valor));
}

const QString kFavorVerificar = QStringLiteral("\nFavor verificar.");
const QString kFavorVerificarObrigatorio = QStringLiteral("\nFavor Verificar!");

} // namespace

const QString kSqlTotalModalidade = QStringLiteral(
    "SELECT /*PRG #4044*/ NVL(T.VALOR_TOTAL_LANCADO, 0) - NVL(T.VALOR_TOTAL_REJEITADO, 0) VALOR_TOTAL,\n"
    "       NVL((SELECT SUM(B.VALOR) FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE B\n"
    "             WHERE B.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
    "               AND EXISTS (SELECT 1 FROM ZORVA_FIN.PAGAMENTO_TITULO P\n"
    "                            WHERE P.ID_TITULO_PAGAR_MODALIDADE = B.ID_TITULO_PAGAR_MODALIDADE)), 0)\n"
    "         VALOR_MODALIDADE_BAIXADA\n"
    "  FROM (SELECT (SELECT SUM(X.VALOR) FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE X\n"
    "                 WHERE X.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR) VALOR_TOTAL_LANCADO,\n"
    "               (SELECT SUM(X.VALOR) FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE X\n"
    "                 WHERE X.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR\n"
    "                   AND EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
    "                                WHERE I.ID_TITULO_PAGAR_MODALIDADE = X.ID_TITULO_PAGAR_MODALIDADE\n"
    "                                  AND I.RETORNO = 'R')) VALOR_TOTAL_REJEITADO\n"
    "          FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE M\n"
    "         WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR) T");

void ConfiguraConsultaModalidades(db::Dataset& Q_Titulo_Modalidade, db::UpdateSql& UPD_Titulo_Modalidade)
{
    const auto padrao = [](const QString& coluna, const QString& fornecedor, const QString& conta) {
        return QStringLiteral("       NVL(TO_CHAR(M.%1), NVL(TO_CHAR(F.%2), TO_CHAR(CC.%3))) %1,").arg(coluna, fornecedor, conta);
    };
    const QStringList sql = {
        QStringLiteral("SELECT /*PRG #4044*/ M.ID_TITULO_PAGAR_MODALIDADE, M.SEQUENCIAL_TITULO_PAGAR, ")
            + ColunasProprias().join(QStringLiteral(", ")) + u',',
        QStringLiteral("       NVL(M.CODIGO_BANCO_FORNECEDOR, NVL(F.CODIGO_BANCO, CC.CODIGO_BANCO)) CODIGO_BANCO_FORNECEDOR,"),
        padrao(QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"), QStringLiteral("CODIGO_AGENCIA"), QStringLiteral("AGENCIA")),
        padrao(QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"), QStringLiteral("DIGITO_AGENCIA"), QStringLiteral("DIGITO_AGENCIA")),
        padrao(QStringLiteral("CONTA_CORRENTE_FORNECEDOR"), QStringLiteral("CONTA_CORRENTE_FORNECEDOR"), QStringLiteral("CONTA")),
        padrao(QStringLiteral("DIGITO_CONTA_FORNECEDOR"), QStringLiteral("DIGITO_CONTA_CORRENTE"), QStringLiteral("DIGITO_CONTA")),
        QStringLiteral("       NVL(M.TIPO_PESSOA_FAVORECIDO, F.TIPO_PESSOA) TIPO_PESSOA_FAVORECIDO,"),
        QStringLiteral("       NVL(M.TIPO_CHAVE, F.TIPO_CHAVE) TIPO_CHAVE, NVL(M.CHAVE_PIX, F.CHAVE_PIX) CHAVE_PIX,"),
        QStringLiteral("       BC.NOME BANCO_CREDITO, BM.NOME BANCO_MODALIDADE, BM.LEIAUTE_PAGFOR,"),
        QStringLiteral("       P.CODIGO CODIGO_PARAMETRO_PAG_INSS, SUBSTR(P.DESCRICAO, 1, 250) DESCRICAO_PARAMETRO_PAG_INSS,"),
        QStringLiteral("       ") + kSqlTotalLancado.arg(QString()) + QStringLiteral(" VALOR_TOTAL_LANCADO,"),
        QStringLiteral("       ") + kSqlTotalLancado.arg(kSqlRetorno.arg(QStringLiteral("O"))) + QStringLiteral(" VALOR_TOTAL_LIQUIDADO,"),
        QStringLiteral("       ") + kSqlTotalLancado.arg(kSqlRetorno.arg(QStringLiteral("R"))) + QStringLiteral(" VALOR_TOTAL_REJEITADO,"),
        QStringLiteral("       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 1, 12) LINHA_DIGITAVEL_BLOCO1,"),
        QStringLiteral("       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 13, 12) LINHA_DIGITAVEL_BLOCO2,"),
        QStringLiteral("       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 25, 12) LINHA_DIGITAVEL_BLOCO3,"),
        QStringLiteral("       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 37, 12) LINHA_DIGITAVEL_BLOCO4"),
        QStringLiteral("  FROM ZORVA_FIN.TITULO_PAGAR_MODALIDADE M"),
        QStringLiteral("  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("  JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"),
        QStringLiteral("  LEFT JOIN ZORVA_FIN.CONTA_CORRENTE_ENTIDADE CC"),
        QStringLiteral("    ON CC.ID_CONTA_CORRENTE_ENTIDADE = (SELECT MIN(C.ID_CONTA_CORRENTE_ENTIDADE)"),
        QStringLiteral("                                          FROM ZORVA_FIN.CONTA_CORRENTE_ENTIDADE C,"),
        QStringLiteral("                                               ZORVA_FIN.TITULO_PAGAR T2, ZORVA_MAT.FORNECEDOR F2"),
        QStringLiteral("                                         WHERE T2.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral("                                           AND F2.CODIGO_FORNECEDOR = T2.CODIGO_FORNECEDOR"),
        QStringLiteral("                                           AND C.ID_ENTIDADE = F2.ID_ENTIDADE AND C.ATIVA = 1)"),
        QStringLiteral("  LEFT JOIN ZORVA_FIN.BANCO BM ON BM.CODIGO_BANCO = M.CODIGO_BANCO_MODALIDADE"),
        QStringLiteral("  LEFT JOIN ZORVA_FIN.BANCO BC"),
        QStringLiteral("    ON BC.CODIGO_BANCO = NVL(M.CODIGO_BANCO_FORNECEDOR, NVL(F.CODIGO_BANCO, CC.CODIGO_BANCO))"),
        QStringLiteral("  LEFT JOIN ZORVA_RH.PARAMETRO_PAGAMENTO_INSS P"),
        QStringLiteral("    ON P.ID_PARAMETRO_PAGAMENTO_INSS = M.ID_PARAMETRO_PAGAMENTO_INSS"),
        QStringLiteral(" WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"),
        QStringLiteral(" ORDER BY M.ID_TITULO_PAGAR_MODALIDADE"),
    };
    DefineGrupo(Q_Titulo_Modalidade, UPD_Titulo_Modalidade,
                EscritaPorChave(sql, QStringLiteral("ZORVA_FIN.TITULO_PAGAR_MODALIDADE"),
                                QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), kColunas,
                                QStringLiteral("SEQUENCIAL_TITULO_PAGAR")));
}

double ArredondaValor(int n, double x)
{
    return std::nearbyint(x * std::pow(10.0, n)) / 100;
}

QString DigitoBradesco(const QString& numero)
{
    int soma = 0;
    int peso = 2;
    for (auto posicao = numero.size(); posicao-- > 0;) {
        if (!numero[posicao].isDigit())
            continue;
        soma += numero[posicao].digitValue() * peso;
        peso = peso == 7 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    if (resto == 0)
        return QStringLiteral("0");
    if (resto == 1)
        return QStringLiteral("P");
    return QString::number(11 - resto);
}

RegrasModalidade::RegrasModalidade(const EditorTituloModalidades& editor, db::Dataset& Q_Titulo_Modalidade)
    : editor_(editor), modalidades_(&Q_Titulo_Modalidade), totais_(std::make_unique<db::Dataset>())
{
    totais_->setObjectName(QStringLiteral("Q_Total_Modalidade"));
    totais_->SetDatabaseName(QStringLiteral("Data_Base"));
    totais_->SQL.SetText(kSqlTotalModalidade);
    db::Dataset::Chain(Q_Titulo_Modalidade.AfterOpen, [this](db::Dataset& d) { Q_Titulo_ModalidadeAfterOpen(d); });
    db::Dataset::Chain(Q_Titulo_Modalidade.AfterInsert, [this](db::Dataset& d) { Q_Titulo_ModalidadeAfterInsert(d); });
    db::Dataset::Chain(Q_Titulo_Modalidade.BeforePost, [this](db::Dataset& d) { Q_Titulo_ModalidadeBeforePost(d); });
}

RegrasModalidade::~RegrasModalidade() = default;

db::Field& RegrasModalidade::campo(const char* nome) const
{
    return modalidades_->FieldByName(QLatin1String(nome));
}

QString RegrasModalidade::texto(const char* nome) const
{
    return campo(nome).AsString();
}

void RegrasModalidade::reabreTotais()
{
    totais_->Close();
    totais_->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
        .SetValue(editor_.titulo->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    totais_->Open();
}

void RegrasModalidade::recusa(const QString& mensagem, int tipo, QWidget* foco)
{
    ui::MessageDlg(mensagem, ui::TMsgDlgType(tipo), ui::mbOK);
    if (foco && ui::CanFocus(foco))
        if (auto* form = qobject_cast<ui::TForm*>(foco->window()))
            form->setActiveControl(foco);
    throw ui::Abort();
}

// The title's row takes the uncovered part only while it is being edited: a title that is only
// viewed shows the value and stores nothing, so that looking writes nothing; a title in edit is
// saved with it at once and goes back into edit, a new one stores it with its own save.
void RegrasModalidade::Q_Titulo_ModalidadeAfterOpen(db::Dataset& DataSet)
{
    for (const char* nome : {"valor", "valor_documento", "valor_receita_bruta_acumulada", "valor_honorario",
                             "valor_outras_entidades"})
        DataSet.FieldByName(QLatin1String(nome)).SetDisplayFormat(QStringLiteral("##,###,##0.00"));

    db::Dataset& titulo = *editor_.titulo;
    const double v = editor_.ValorLiquidoCalculado() - editor_.TotalPagoSemModalidade();
    const bool semLinhas = DataSet.IsEmpty();
    const double coberto = semLinhas ? 0.0
                                     : DataSet.FieldByName(QStringLiteral("VALOR_TOTAL_LANCADO")).AsFloat()
                                           - DataSet.FieldByName(QStringLiteral("VALOR_TOTAL_REJEITADO")).AsFloat();
    const double r = v - coberto;
    if (editor_.HabilitaNovaModalidade)
        editor_.HabilitaNovaModalidade(r > 0);

    valorCarteira_ = titulo.FieldByName(QStringLiteral("VALOR_CARTEIRA")).AsFloat();
    if (titulo.FieldByName(QStringLiteral("DATA_BAIXA")).IsNull() && (semLinhas || v > 0)) {
        valorCarteira_ = std::max(semLinhas ? v : r, 0.0);
        if (db::IsEditState(titulo.State())) {
            titulo.FieldByName(QStringLiteral("VALOR_CARTEIRA")).SetAsFloat(valorCarteira_);
            if (editor_.Calcula_Valor_Liquido)
                editor_.Calcula_Valor_Liquido();
            if (titulo.State() == db::DatasetState::Edit && editor_.GravaTitulo) {
                editor_.GravaTitulo(semLinhas);
                if (!db::IsEditState(titulo.State()))
                    titulo.Edit();
            }
        }
    }
    if (editor_.HabilitaFavorecido)
        editor_.HabilitaFavorecido(semLinhas);
}

void RegrasModalidade::GravaValorCarteira()
{
    db::Dataset& titulo = *editor_.titulo;
    if (!titulo.FieldByName(QStringLiteral("DATA_BAIXA")).IsNull())
        return;
    reabreTotais();
    const double v = editor_.ValorLiquidoCalculado() - editor_.TotalPagoSemModalidade();
    const double coberto = totais_->IsEmpty() ? 0.0 : totais_->FieldByName(QStringLiteral("VALOR_TOTAL")).AsFloat();
    valorCarteira_ = std::max(v - coberto, 0.0);
    db::Query atualiza(BaseDados(), QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET VALOR_CARTEIRA = :VALOR_CARTEIRA"
                                                   " WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"
                                                   "   AND DATA_BAIXA IS NULL"));
    atualiza.bind(QStringLiteral("VALOR_CARTEIRA"), ArredondaValor(2, valorCarteira_));
    atualiza.bind(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), titulo.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    atualiza.exec();
    if (db::IsEditState(titulo.State()))
        titulo.FieldByName(QStringLiteral("VALOR_CARTEIRA")).SetAsFloat(valorCarteira_);
}

void RegrasModalidade::Q_Titulo_ModalidadeAfterInsert(db::Dataset& DataSet)
{
    db::Dataset& titulo = *editor_.titulo;
    DataSet.FieldByName(QStringLiteral("Id_Titulo_Pagar_Modalidade"))
        .SetAsInteger(ProximoValorSequencia(QStringLiteral("ZORVA_FIN.SQ_TITULO_PAGAR_MODALIDADE")));
    DataSet.FieldByName(QStringLiteral("Sequencial_Titulo_Pagar"))
        .SetValue(titulo.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    DataSet.FieldByName(QStringLiteral("Modalidade_Pagamento")).SetAsString(QStringLiteral("01"));
    DataSet.FieldByName(QStringLiteral("Descricao_Modalidade")).SetAsString(QStringLiteral("Crédito Conta Corrente"));
    for (const char* nome : {"valor_receita_bruta_acumulada", "pagamento_fgts", "valor_outras_entidades"})
        DataSet.FieldByName(QLatin1String(nome)).SetAsInteger(0);
    DataSet.FieldByName(QStringLiteral("codigo_indice")).SetAsInteger(1);

    reabreTotais();
    const double lancado = totais_->IsEmpty() ? 0.0
                                              : totais_->FieldByName(QStringLiteral("valor_total")).AsFloat()
                                                    - totais_->FieldByName(QStringLiteral("VALOR_MODALIDADE_BAIXADA")).AsFloat();
    DataSet.FieldByName(QStringLiteral("valor"))
        .SetAsFloat(titulo.FieldByName(QStringLiteral("Valor_atualizado")).AsFloat() - lancado);

    const QVariant tipoConta = BuscaValorCampo(QStringLiteral("ZORVA_MAT.FORNECEDOR"), QStringLiteral("TIPO_CONTA"),
                                               QStringLiteral("CODIGO_FORNECEDOR"), QString(),
                                               titulo.FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    DataSet.FieldByName(QStringLiteral("tipo_conta"))
        .SetAsString(tipoConta.toString().trimmed() == QStringLiteral("2") ? QStringLiteral("2") : QStringLiteral("1"));
}

void RegrasModalidade::Q_Titulo_ModalidadeBeforePost(db::Dataset& DataSet)
{
    const int banco = int(campo("codigo_banco_modalidade").AsInteger());
    validaPix(banco);
    if (tela_.SetaValorCampoBoleto)
        tela_.SetaValorCampoBoleto();
    validaSomaTitulo(DataSet);
    validaValorBoleto();
    if (campo("codigo_banco_fornecedor").AsInteger() == 237 && texto("MODALIDADE_PAGAMENTO") == QStringLiteral("31"))
        calculaDigitosBradesco();
    if (campo("CODIGO_BANCO_MODALIDADE").IsNull())
        recusa(QStringLiteral("É necessário informar o Banco! "), ui::mtError);
    validaModalidadeDoBanco();
    validaParesBancos();
    validaCodigoBarras();
}

// A row can only carry a modality its paying bank offers: a code of the bank's list, or of the
// bank's rows of the code view for the banks whose lists are data.
void RegrasModalidade::validaModalidadeDoBanco()
{
    const qint64 banco = campo("CODIGO_BANCO_MODALIDADE").AsInteger();
    const QString leiaute = tela_.leiaute_pagfor ? tela_.leiaute_pagfor() : texto("LEIAUTE_PAGFOR");
    const QString controle = ControleDaPagina(PaginaDoBanco(banco, leiaute));
    const QString modalidade = texto("MODALIDADE_PAGAMENTO");
    bool oferecida = false;
    if (!controle.isEmpty()) {
        for (const ItemModalidade& item : ItensModalidade(controle))
            oferecida = oferecida || (!item.codigo.isEmpty() && item.codigo == modalidade);
    } else if (banco == 41 || banco == 422 || banco == 637 || banco == 756) {
        const auto codigos = AbreConsultaParametros(QStringLiteral("SELECT 1 FROM ZORVA_FIN.V_DESCRICAO_MODALIDADE_PAGTO"
                                                                   " WHERE CODIGO_BANCO = :CODIGO_BANCO"
                                                                   "   AND MODALIDADE_PAGAMENTO = :MODALIDADE_PAGAMENTO"),
                                                    {{QStringLiteral("CODIGO_BANCO"), banco},
                                                     {QStringLiteral("MODALIDADE_PAGAMENTO"), modalidade}});
        oferecida = !codigos->IsEmpty();
    } else {
        return;
    }
    if (!oferecida)
        recusa(QStringLiteral("Atenção! A modalidade de pagamento %1 não é oferecida pelo banco %2. Verifique a Forma "
                              "de Lançamento!")
                   .arg(modalidade.isEmpty() ? QStringLiteral("(vazia)") : modalidade)
                   .arg(banco),
               ui::mtWarning);
}

// A bill paid by its bar code is paid on a date still to come, before a due date still to come.
void RegrasModalidade::validaDatasPassadas()
{
    const QDate hoje = ui::Now().date();
    if (campo("DATA_VENCIMENTO_BOLETO").AsDateTime().date() < hoje)
        recusa(QStringLiteral("Atenção! A data de vencimento informada já passou. Por favor verifique."), ui::mtError);
    if (campo("DATA_PAGAMENTO_BOLETO").AsDateTime().date() < hoje)
        recusa(QStringLiteral("Atenção! A data de pagamento informada já passou. Por favor verifique."), ui::mtError);
}

void RegrasModalidade::validaPix(int banco)
{
    const QString modalidade = texto("MODALIDADE_PAGAMENTO");
    const auto normalizaConta = [this] {
        const QString conta = texto("tipo_conta");
        if (conta == QStringLiteral("1") || conta == QStringLiteral("2"))
            campo("tipo_conta").SetAsString(u'0' + conta);
    };
    const auto chaveSemValor = [this] {
        if (!Vazio(campo("tipo_chave")) && Vazio(campo("chave_pix")))
            recusa(QStringLiteral("O tipo de chave está marcado, necessário informar a chave pix."), ui::mtWarning);
    };
    const auto formatoChave = [this] {
        const QString tipo = texto("tipo_chave");
        const QString chave = texto("chave_pix");
        if (tipo == QStringLiteral("02") && !chave.contains(u'@'))
            recusa(QStringLiteral("O padrão do Tipo Chave E-mail está incorreto") + kFavorVerificar, ui::mtError);
        if (tipo == QStringLiteral("03") && chave.trimmed().size() != 14 && chave.trimmed().size() != 11)
            recusa(QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!") + kFavorVerificar,
                   ui::mtError);
    };
    const auto obrigatorios = [this](std::initializer_list<const char*> nomes, const QString& mensagem) {
        for (const char* nome : nomes)
            if (Vazio(campo(nome)))
                recusa(mensagem + kFavorVerificarObrigatorio, ui::mtWarning);
    };
    const auto numero = [&modalidade] { return ComoNumero(modalidade); };
    const auto entre = [](int valor, std::initializer_list<int> lista) {
        return std::find(lista.begin(), lista.end(), valor) != lista.end();
    };

    switch (banco) {
    case 237:
        if (numero() == 45) {
            chaveSemValor();
            formatoChave();
            normalizaConta();
            obrigatorios({"tipo_chave", "chave_pix", "tipo_conta", "finalidade_doc"},
                         QStringLiteral("Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são "
                                        "obrigatórios para a modalidade 45."));
        } else if (numero() == 47) {
            normalizaConta();
            obrigatorios({"pix_qrcode", "tipo_conta", "finalidade_doc"},
                         QStringLiteral("Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios "
                                        "para a modalidade 47."));
        }
        ValidaDocumentoFavorecido();
        break;
    case 399:
        if (ComoNumero(texto("finalidade_doc")) != 22)
            ValidaDocumentoFavorecido();
        break;
    case 1:
        if (!entre(numero(), {11, 16, 17, 18, 21, 22, 23, 24}))
            ValidaDocumentoFavorecido();
        break;
    case 275:
        if (!entre(numero(), {16, 17, 18, 22, 23, 24, 25, 26, 27}))
            ValidaDocumentoFavorecido();
        break;
    case 409:
        if (!entre(numero(), {5, 6, 7}))
            ValidaDocumentoFavorecido();
        break;
    case 341:
        if (!entre(numero(), {16, 17, 18, 19, 22, 25, 27, 28}))
            ValidaDocumentoFavorecido();
        if (numero() == 45) {
            chaveSemValor();
            normalizaConta();
            formatoChave();
            obrigatorios({"tipo_chave", "chave_pix", "finalidade_doc"},
                         QStringLiteral("Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios "
                                        "para a modalidade 45."));
        } else if (numero() == 47) {
            normalizaConta();
            obrigatorios({"pix_qrcode", "finalidade_doc"},
                         QStringLiteral("Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a "
                                        "modalidade 47."));
        }
        break;
    default:
        break;
    }
}

void RegrasModalidade::ValidaDocumentoFavorecido()
{
    if (ValorConfiguracao(QStringLiteral("validar_cnpj_cpf")).toInt() != 1)
        return;
    const QString documento = texto("CNPJ_CPF_FAVORECIDO").trimmed();
    if (texto("RAZAO_SOCIAL_FAVORECIDO").trimmed().isEmpty() && documento.isEmpty())
        return;
    if (texto("TIPO_PESSOA_FAVORECIDO") == QStringLiteral("J")) {
        if (documento.isEmpty() || !TCheckCGC::IsValid(documento))
            recusa(QStringLiteral("CNPJ do Favorecido inválido !"), ui::mtError);
        return;
    }
    if (documento.isEmpty() || !cce_item::cpfValido(documento))
        recusa(QStringLiteral("CPF do Favorecido inválido !"), ui::mtError);
}

void RegrasModalidade::validaSomaTitulo(db::Dataset& DataSet)
{
    reabreTotais();
    double t = totais_->IsEmpty() ? 0.0
                                  : totais_->FieldByName(QStringLiteral("valor_total")).AsFloat()
                                        - totais_->FieldByName(QStringLiteral("VALOR_MODALIDADE_BAIXADA")).AsFloat();
    db::Field& valor = campo("valor");
    if (DataSet.State() == db::DatasetState::Edit)
        t = t - valor.OldValue().toDouble() + valor.AsFloat();
    else if (DataSet.State() == db::DatasetState::Insert)
        t += valor.AsFloat();
    const double liquido = editor_.titulo->FieldByName(QStringLiteral("valor_liquido")).AsFloat();
    if (ArredondaValor(2, liquido) < ArredondaValor(2, t))
        recusa(QStringLiteral("O valor a pagar não pode ser maior que o valor do título!"), ui::mtWarning, tela_.DBEdit1);
}

void RegrasModalidade::validaValorBoleto()
{
    if (campo("codigo_banco_fornecedor").AsInteger() == 33)
        return;
    const double documento = ArredondaPorTexto(campo("valor_documento").AsFloat());
    if (documento <= 0)
        return;
    for (const char* nome : {"valor", "valor_aberto", "valor_atualizado"})
        if (ArredondaPorTexto(editor_.titulo->FieldByName(QLatin1String(nome)).AsFloat()) == documento)
            return;
    recusa(QStringLiteral("Atenção! O valor aberto do título é diferente do valor contido na linha digitável do "
                          "Boleto. Verifique!"),
           ui::mtWarning, tela_.DBComboBox1);
}

void RegrasModalidade::calculaDigitosBradesco()
{
    const QString conta = texto("conta_corrente_fornecedor");
    if (conta.contains(u'.') || conta.contains(u'-'))
        recusa(QStringLiteral("Atenção! A Conta Corrente informada(") + conta
                   + QStringLiteral(") possui caracteres especiais. Verifique o cadastro de Entidades!"),
               ui::mtWarning);
    campo("digito_agencia_fornecedor").SetAsString(DigitoBradesco(texto("codigo_agencia_fornecedor")));
    campo("digito_conta_fornecedor").SetAsString(DigitoBradesco(conta));
}

void RegrasModalidade::validaParesBancos()
{
    const qint64 banco = campo("CODIGO_BANCO_MODALIDADE").AsInteger();
    const qint64 fornecedor = campo("CODIGO_BANCO_FORNECEDOR").AsInteger();
    const QString modalidade = texto("MODALIDADE_PAGAMENTO");
    const auto em = [&modalidade](const QStringList& codigos) { return codigos.contains(modalidade); };
    if (banco == 399 && em({"01", "02", "05", "07", "34", "30"}) && fornecedor != banco)
        recusa(QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco"),
               ui::mtWarning);
    if (banco == 399 && em({"03", "31"}) && fornecedor == banco)
        recusa(QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes"),
               ui::mtWarning);
    if (banco == 409 && em({"02", "03", "04"}) && fornecedor != 409)
        recusa(QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas do banco "
                              "409-Unibanco!."),
               ui::mtWarning);
    if (banco == 33 && !em({"11", "30", "31"}))
        campo("CODIGO_BARRA_BOLETO").Clear();
}

void RegrasModalidade::validaCodigoBarras()
{
    const qint64 banco = campo("CODIGO_BANCO_MODALIDADE").AsInteger();
    const bool cnab240 = banco == 237 && tela_.leiaute_pagfor && tela_.leiaute_pagfor() == QStringLiteral("CNAB 240");
    if (!cnab240 && banco != 756)
        return;
    if (banco == 756)
        ValidaDocumentoFavorecido();
    if (Vazio(campo("CODIGO_BANCO")))
        campo("CODIGO_BANCO").SetValue(campo("CODIGO_BANCO_MODALIDADE").Value());
    const QString modalidade = texto("MODALIDADE_PAGAMENTO");
    if (modalidade == QStringLiteral("11")) {
        const auto semData = [this](const char* nome) {
            return campo(nome).IsNull() || campo(nome).AsFloat() == 0;
        };
        if (Vazio(campo("CODIGO_BARRA_BOLETO")))
            recusa(QStringLiteral("Atenção! É obrigatório o preenchimento do código de barras. Por favor verique."),
                   ui::mtError);
        if (semData("DATA_VENCIMENTO_BOLETO"))
            recusa(QStringLiteral("Atenção! É obrigatório o preenchimento da data vencimento Por favor verique."),
                   ui::mtError);
        if (semData("DATA_PAGAMENTO_BOLETO"))
            recusa(QStringLiteral("Atenção! É obrigatório o preenchimento da data pagamento Por favor verique."),
                   ui::mtError);
        validaDatasPassadas();
    }
    if (banco == 756 && modalidade != QStringLiteral("16"))
        for (const char* nome : {"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS", "DESCRICAO_PARAMETRO_PAG_INSS",
                                 "ID_PARAMETRO_PAGAMENTO_INSS"})
            campo(nome).Clear();
}

} // namespace zorva
