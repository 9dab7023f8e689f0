#include "TabelasModalidade.h"

#include <QFile>
#include <QHash>
#include <stdexcept>

namespace zorva {

namespace {

// The rows of a committed table, header left out; a tab written "\t" inside a cell is a tab.
QList<QStringList> LeTabela(const QString& nome)
{
    QFile arquivo(QStringLiteral(":/payment_modalities/dados/") + nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing table " + nome.toStdString());
    QList<QStringList> linhas;
    const QStringList texto = QString::fromUtf8(arquivo.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype n = 1; n < texto.size(); ++n) {
        QStringList celulas = texto[n].split(u'\t');
        for (QString& celula : celulas)
            celula.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
        linhas << celulas;
    }
    return linhas;
}

QStringList Lista(const QString& celula)
{
    return celula.isEmpty() ? QStringList() : celula.split(u',');
}

const QHash<QString, QList<ItemModalidade>>& Itens()
{
    static const QHash<QString, QList<ItemModalidade>> itens = [] {
        QHash<QString, QList<ItemModalidade>> porControle;
        for (const QStringList& c : LeTabela(QStringLiteral("listas_modalidade.tsv")))
            porControle[c.value(0)] << ItemModalidade{c.value(0), c.value(1).toInt(), c.value(2), c.value(3)};
        return porControle;
    }();
    return itens;
}

} // namespace

const QList<ItemModalidade>& ItensModalidade(const QString& controle)
{
    static const QList<ItemModalidade> nenhum;
    const auto achado = Itens().find(controle);
    return achado == Itens().end() ? nenhum : *achado;
}

QStringList LegendasModalidade(const QString& controle)
{
    QStringList legendas;
    for (const ItemModalidade& item : ItensModalidade(controle))
        legendas << item.legenda;
    return legendas;
}

QStringList ControlesComLista()
{
    QStringList controles = Itens().keys();
    controles.sort();
    return controles;
}

QString ControleDaPagina(const QString& pagina)
{
    static const QHash<QString, QString> controles = {
        {QStringLiteral("1"), QStringLiteral("dbFormaLancamento")},
        {QStringLiteral("33"), QStringLiteral("dbFormaLancamentoSantander")},
        {QStringLiteral("237-PAGFOR"), QStringLiteral("DBComboBox1")},
        {QStringLiteral("237-CNAB240"), QStringLiteral("DBCBFormaLancamentoBradesco")},
        {QStringLiteral("341"), QStringLiteral("dbFormaLancamentoItau")},
        {QStringLiteral("356"), QStringLiteral("dbFormaLancamentoReal")},
        {QStringLiteral("399"), QStringLiteral("DBComboBox2")},
        {QStringLiteral("409"), QStringLiteral("dbFormaLancamentoUnb")},
        {QStringLiteral("745"), QStringLiteral("dbFormaLancamentoCtb")},
    };
    return controles.value(pagina);
}

const QList<LinhaTela>& LinhasTela()
{
    static const QList<LinhaTela> linhas = [] {
        QList<LinhaTela> todas;
        for (const QStringList& c : LeTabela(QStringLiteral("configuracao_tela.tsv")))
            todas << LinhaTela{c.value(0), c.value(1), Lista(c.value(2)), c.value(3), c.value(4), c.value(5),
                               c.value(6), Lista(c.value(7)), c.value(8), c.value(9)};
        return todas;
    }();
    return linhas;
}

QList<const LinhaTela*> LinhasDoCodigo(const QString& pagina, const QString& momento, const QString& codigo)
{
    QList<const LinhaTela*> achadas;
    for (const LinhaTela& linha : LinhasTela())
        if (linha.pagina == pagina && linha.momento == momento && linha.codigos.contains(codigo))
            achadas << &linha;
    return achadas;
}

QString PaginaDoBanco(qint64 banco, const QString& leiaute_pagfor)
{
    if (banco == 237)
        return leiaute_pagfor == QStringLiteral("CNAB 240") ? QStringLiteral("237-CNAB240") : QStringLiteral("237-PAGFOR");
    return QString::number(banco);
}

} // namespace zorva
