#pragma once
// What the sections of the modality editor share: a bank page as the editor builds it, the table
// of the bank pages, and the tax panels that the page builds and the screen configuration shows.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zorva {

// A bank page: its tab, the key of its rows in the bank tables, the suffix of its controls'
// names, its sub-page control and sub-pages, its modality list and its favoured-party panels.
struct TF_Titulo_Pagar_Detalhe_Modalidade::Pagina {
    QString nome;
    QString legenda;
    QString chave;
    QString sufixo;
    QString subpaginas;
    QString lista;
    QStringList abas;
    QString fav;
    QString doc;
    QString valor;
    qint64 banco = 0;
    bool pesquisa = false; // the list is a look-up of the bank's codes
    bool tributos = false; // the tax sub-page carries the panels of the tables
};

namespace editor_modalidade {

using Pagina = TF_Titulo_Pagar_Detalhe_Modalidade::Pagina;

// The bank pages, in the order of their tabs.
const QList<Pagina>& Paginas();

// The tax panels of the tables by their short names: the panel's name before the page suffix,
// the column its edit holds and its label.
struct PainelTributo {
    const char* curto;
    const char* painel;
    const char* coluna;
    const char* rotulo;
};
inline constexpr PainelTributo kPaineisTributo[] = {
    {"Data", "pnlDataExercicio", "EXERCICIO", "Exercício"},
    {"Parcela", "pnlParcela", "NUMERO_PARCELA_NOTIFICACAO", "Nº Parcela/Notificação"},
    {"Receita", "pnlReceitaTributo", "CODIGO_RECEITA_TRIBUTO", "Código Receita"},
    {"Outras", "pnlValorOutrasEntidades", "VALOR_OUTRAS_ENTIDADES", "Valor Outras Entidades"},
    {"IE", "pnlInscricaoEstadual", "INSCRICAO_ESTADUAL", "Inscrição Estadual"},
    {"Dívida", "pnlDividaAtiva", "CODIGO_DIVIDA_ATIVA", "Dívida Ativa"},
    {"Honorário", "pnlHonorario", "VALOR_HONORARIO", "Valor Honorário"},
    {"Código", "pnlCodigoPagamento", "CODIGO_PARAMETRO_PAG_INSS", "Código Pagamento"},
    {"TipoServ", "pnlTipoServ", "FINALIDADE_DOC", "Tipo Serviço"},
    {"NumRef", "pnlNumeroReferencia", "NUMERO_REFERENCIA_TRIBUTO", "Número Referência"},
    {"FGTS", "pnlFGTS", "ID_FGTS", "Identificador FGTS"},
};

// The tax sub-page of a page: the one of the tributes without bar code.
QString AbaTributo(const Pagina& pagina);

} // namespace editor_modalidade

} // namespace zorva
