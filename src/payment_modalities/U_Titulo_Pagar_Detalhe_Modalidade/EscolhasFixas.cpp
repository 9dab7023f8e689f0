// The fixed lists of the bank pages (kinds of document, account, payment): what choosing one of
// their items writes into the modality row.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "payment_modalities/CodigoBarrasArrecadacao.h"
#include "payment_modalities/TabelasModalidade.h"
#include "cte/DialogosCte.h"
#include "cte/LinhasCte.h"
#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace zorva {

// What choosing an item of a fixed list writes into the row.
void TF_Titulo_Pagar_Detalhe_Modalidade::aplicaEscolhaFixa(const QString& lista, int item)
{
    if (!editando())
        return;
    // The Banco do Brasil rule acts only for its own bank.
    if (lista == QStringLiteral("dbFormaLancamento") && F("CODIGO_BANCO_MODALIDADE").AsInteger() != 1)
        return;
    const ItemModalidade& escolhido = ItensModalidade(lista)[item];
    const QString codigo = escolhido.codigo;
    const bool novo = insercao();
    const auto define = [this](const char* nome, const QVariant& valor) { F(nome).SetValue(valor); };
    const auto contribuinte = [this] { vazio({"TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE"}); };
    const auto inss = [this] { vazio({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"}); };
    const auto agenciaConta = [this] {
        vazio({"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"});
    };
    if (!codigo.isEmpty())
        define("MODALIDADE_PAGAMENTO", codigo);

    if (lista == QStringLiteral("DBComboBox1")) {
        mostraSubpaginaPagfor(item);
        if (item == 0) {
            vazio({"INSTRUCAO"});
            if (novo)
                define("TIPO_DOCUMENTO", QStringLiteral("05"));
        } else if (item == 4 && novo) {
            define("CAMPO_LIVRE", QStringLiteral("C"));
        }
    } else if (lista == QStringLiteral("DBComboBox2")) {
        mostraSubpaginaHsbc(item);
        const auto banco399 = [this] {
            if (F("CODIGO_BANCO_FORNECEDOR").IsNull())
                F("CODIGO_BANCO_FORNECEDOR").SetAsInteger(399);
        };
        if (item <= 5 && item != 2)
            banco399();
        if (item <= 4)
            inss();
        if (item == 0 && novo)
            define("TIPO_CONTA", 1);
        if (item == 3)
            define("TIPO_CONTA", 2);
        if (item == 5)
            define("FINALIDADE_DOC", 95);
        if (item == 6)
            banco399();
        if (item == 7 && F("CODIGO_BANCO_FORNECEDOR").AsInteger() == 399)
            vazio({"CODIGO_BANCO_FORNECEDOR"});
        if (item == 6 || item == 7) {
            define("TIPO_CONTA", 1);
            define("FINALIDADE_DOC", 1);
        }
    } else if (lista == QStringLiteral("dbFormaLancamento")) {
        inss();
        if (novo) {
            define("TIPO_PESSOA_FAVORECIDO", tipoPessoaPadrao());
            define("FINALIDADE_DOC", QStringLiteral("20"));
        }
        if (item <= 3)
            contribuinte();
        if (item == 0)
            define("CODIGO_BANCO_FORNECEDOR", 1);
        if (item == 1)
            vazio({"CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"});
        if (item == 3)
            define("FINALIDADE_DOC", QStringLiteral("30"));
        if (item == 4 && novo)
            define("FINALIDADE_DOC", QStringLiteral("20"));
        if (item == 5) {
            vazio({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO"});
            agenciaConta();
        }
        if (item >= 6 && novo)
            define("FINALIDADE_DOC", QStringLiteral("98"));
        if (item == 11 && novo) {
            define("CODIGO_RECEITA_TRIBUTO", QStringLiteral("6106"));
            define("VALOR_RECEITA_BRUTA_ACUMULADA", 0);
        }
    } else if (lista == QStringLiteral("dbFormaLancamentoReal")) {
        inss();
        if (novo) {
            define("TIPO_PESSOA_FAVORECIDO", tipoPessoaPadrao());
            define("TIPO_CONTRIBUINTE", 2);
            define("FINALIDADE_DOC", QStringLiteral("20"));
        }
        if (item <= 3 || item >= 16)
            contribuinte();
        if (item == 0 || item == 3)
            define("CODIGO_BANCO_FORNECEDOR", 356);
        if (item == 1 || item == 3)
            vazio({"CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"});
        if (item == 4 && novo)
            define("FINALIDADE_DOC", F("PAGAMENTO_FGTS").AsInteger() == 0 ? QStringLiteral("98") : QStringLiteral("22"));
        if (((item >= 5 && item <= 7) || (item >= 9 && item <= 12)) && novo)
            define("FINALIDADE_DOC", QStringLiteral("22"));
        if (item == 7 && novo) {
            define("CODIGO_RECEITA_TRIBUTO", QStringLiteral("6106"));
            define("VALOR_RECEITA_BRUTA_ACUMULADA", 0);
        }
        if (item == 13 || item == 14)
            define("FINALIDADE_DOC", QStringLiteral("22"));
        if (item == 14)
            define("NUMERO_PARCELA_NOTIFICACAO", QStringLiteral("5"));
        if (item == 15 || item == 16)
            define("FINALIDADE_DOC", QStringLiteral("98"));
        if (item >= 5 && item <= 14)
            vazio({"RAZAO_SOCIAL_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO"});
    } else if (lista == QStringLiteral("dbFormaLancamentoUnb")) {
        inss();
        if (novo) {
            define("TIPO_PESSOA_FAVORECIDO", tipoPessoaPadrao());
            define("CODIGO_COMPENSACAO", QStringLiteral("5"));
        }
        if (item <= 5)
            contribuinte();
        if ((item == 0 || item == 1) && novo)
            define("FINALIDADE_DOC", QStringLiteral("2"));
        if (item >= 1 && item <= 3)
            define("CODIGO_BANCO_FORNECEDOR", 409);
        if (item == 2)
            vazio({"FINALIDADE_DOC"});
        if (item == 3 && novo)
            define("FINALIDADE_DOC", QStringLiteral("7"));
        if (item == 5)
            define("FINALIDADE_DOC", QStringLiteral("9"));
        if (item >= 6) {
            define("TIPO_CONTRIBUINTE", QStringLiteral("1"));
            define("FINALIDADE_DOC", QStringLiteral("6"));
        }
        if (item == 6 && novo)
            define("CODIGO_RECEITA_TRIBUTO", QStringLiteral("6106"));
    } else if (lista == QStringLiteral("dbFormaLancamentoCtb")) {
        inss();
        vazio({"FINALIDADE_DOC", "CODIGO_COMPENSACAO"});
        if (novo)
            define("TIPO_PESSOA_FAVORECIDO", tipoPessoaPadrao());
        if (item != 2)
            vazio({"CODIGO_FILIAL"});
    } else if (lista == QStringLiteral("dbFormaLancamentoItau")) {
        if (novo) {
            define("TIPO_PESSOA_FAVORECIDO", tipoPessoaPadrao());
            define("TIPO_CONTRIBUINTE", 2);
            define("FINALIDADE_DOC", QStringLiteral("20"));
        }
        if (item == 1 || item == 6)
            agenciaConta();
        if (item == 21)
            chavePixDoFornecedor();
        if (item == 21 || item == 22) {
            mostraSubpagina(*paginaDaChave(QStringLiteral("341")), QStringLiteral("tbPIX"), false);
            vazio({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO"});
            agenciaConta();
            vazio(item == 21 ? std::initializer_list<const char*>{"PIX_QRCODE"}
                             : std::initializer_list<const char*>{"TIPO_CHAVE", "CHAVE_PIX"});
            define("FINALIDADE_DOC", QStringLiteral("20"));
        }
        if (codigo != QStringLiteral("16"))
            inss();
        visivel(QStringLiteral("TabCreditoCCItau"), item != 21 && item != 22);
    } else if (lista == QStringLiteral("dbFormaLancamentoSantander")) {
        inss();
        if (item != 0 && F("CODIGO_BANCO_MODALIDADE").AsInteger() == 33) {
            const QVariant banco = BancoFornecedorPadrao().value_or(QVariant());
            define("CODIGO_BANCO_FORNECEDOR", banco.isNull() ? QVariant(0) : banco);
            define("BANCO_CREDITO", BuscaValorCampo(QStringLiteral("ZORVA_FIN.BANCO"), QStringLiteral("NOME"),
                                                    QStringLiteral("CODIGO_BANCO"), QString(), banco));
        }
        if (novo)
            define("FINALIDADE_DOC", QStringLiteral("20"));
        if (item == 0) {
            define("CODIGO_COMPENSACAO", QStringLiteral("000"));
            if (F("CODIGO_BANCO_FORNECEDOR").AsInteger() != 33) {
                ui::MessageBox(QStringLiteral("Atenção !\n\nÉ necessário que o fornecedor, possua uma conta no Banco "
                                              "Santander para efetuar o pagamento!!"),
                               QStringLiteral(".:: Somente Transferência Bancária ::."), ui::mbOK, ui::mtInformation);
                define("CODIGO_BANCO_FORNECEDOR", 33);
            }
        }
        if (item == 1)
            define("CODIGO_COMPENSACAO", QStringLiteral("700"));
        if (item == 3)
            agenciaConta();
        static const QList<int> comObservacao = {0, 1, 2, 3, 8};
        const db::Field* observacao = contexto_.editor.titulo->FindField(QStringLiteral("OBSERVACAO_PAGFOR"));
        if (!comObservacao.contains(item) && observacao && !observacao->AsString().trimmed().isEmpty())
            ui::MessageDlg(QStringLiteral("Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade "
                                          "selecionada não permite o envio.\nPor Favor verificar."),
                           ui::mtWarning, ui::mbOK);
    } else if (lista == QStringLiteral("DBCBFormaLancamentoBradesco")) {
        if (novo) {
            define("TIPO_PESSOA_FAVORECIDO", tipoPessoaPadrao());
            define("TIPO_CONTRIBUINTE", 2);
            define("FINALIDADE_DOC", QStringLiteral("01"));
        }
        if (item == 2)
            agenciaConta();
        if (item == 18)
            chavePixDoFornecedor();
        if (item == 17 || item == 18) {
            vazio({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO"});
            agenciaConta();
            vazio(item == 17 ? std::initializer_list<const char*>{"TIPO_CHAVE", "CHAVE_PIX"}
                             : std::initializer_list<const char*>{"PIX_QRCODE"});
        }
        if (codigo != QStringLiteral("16"))
            inss();
    }
}

} // namespace zorva
