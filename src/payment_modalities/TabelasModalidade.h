#pragma once
// The banks' tables of the payment-modality editor, kept as committed data (dados/*.tsv, written
// by dados/extrai_tabelas.py): the items of each bank's fixed modality list with the caption
// stored in DESCRICAO_MODALIDADE and the code stored in MODALIDADE_PAGAMENTO, and the screen
// configuration of each (page, modality code): the sub-page shown and its caption, whether the
// favoured-party panels show, which tax panels show, the label of the period edit and the
// further effects of the row.
#include <QList>
#include <QString>
#include <QStringList>

namespace zorva {

struct ItemModalidade {
    QString controle; // the list control of the bank page ("dbFormaLancamento")
    int item = 0;
    QString legenda;  // byte for byte, trailing tab characters included
    QString codigo;   // empty for an item that stores no code
};

// The items of a list control in their order; empty for a control without a fixed list.
const QList<ItemModalidade>& ItensModalidade(const QString& controle);
QStringList LegendasModalidade(const QString& controle);
// Every list control with a fixed list.
QStringList ControlesComLista();
// The fixed list of a page ("1", "237-CNAB240", ...); empty for a page whose list is a look-up
// of the bank's codes, or a bank without a page.
QString ControleDaPagina(const QString& pagina);

struct LinhaTela {
    QString pagina;    // "1", "33", "237-CNAB240", "237-PAGFOR", ...
    QString momento;   // "tela": every configuration; "exibicao": once when the editor is shown
    QStringList codigos;
    QString subpagina; // empty: the row changes no sub-page
    QString legenda;   // caption given to the sub-page; "C" is the modality list's text
    QString fav;       // "S" shown, "N" hidden, empty unchanged
    QString doc;
    QStringList paineis;
    QString rotulo;    // caption of the period label; empty unchanged
    QString mais;      // the row's further effects, as the bank's notes word them
};

const QList<LinhaTela>& LinhasTela();
// The rows of a page and moment that name the code, in table order.
QList<const LinhaTela*> LinhasDoCodigo(const QString& pagina, const QString& momento, const QString& codigo);

// The page of a paying bank: its number, and for Bradesco (237) "237-CNAB240" or "237-PAGFOR"
// by the bank's file layout.
QString PaginaDoBanco(qint64 banco, const QString& leiaute_pagfor);

} // namespace zorva
