#pragma once
// Items of the manager screen's reports placed in millimetres from their band's corner: an item
// of any kind, a text, a field of the band's data, and a field under its small title; the start of
// an A4 report over one dataset, and the company's logo read once per report.
#include "platform/report/Band.h"
#include "platform/report/Items.h"
#include "platform/report/Report.h"
#include "shell/U_FuncoesBD.h"

#include <QString>

namespace zorva::relatorio {

template <class T>
T& item(report::Band& banda, const QString& nome, double esquerda, double topo, double largura, double altura = 5)
{
    T& novo = banda.add<T>(nome);
    novo.setGeometry(esquerda, topo, largura, altura);
    return novo;
}

inline report::LabelItem& rotulo(report::Band& banda, const QString& texto, double esquerda, double topo, double largura,
                                 double tamanho = 6, bool negrito = false)
{
    auto& r = item<report::LabelItem>(banda, {}, esquerda, topo, largura, tamanho / 2 + 1);
    r.text = texto;
    r.font.size = tamanho;
    r.font.bold = negrito;
    return r;
}

inline report::FieldItem& campo(report::Band& banda, const QString& coluna, double esquerda, double topo, double largura,
                                const QString& formato = {}, double tamanho = 8)
{
    auto& f = item<report::FieldItem>(banda, coluna, esquerda, topo, largura, tamanho / 2 + 1);
    f.field = coluna;
    f.displayFormat = formato;
    f.font.size = tamanho;
    return f;
}

inline report::FieldItem& campoComTitulo(report::Band& banda, const QString& titulo, const QString& coluna, double esquerda,
                                         double topo, double largura, const QString& formato = {})
{
    rotulo(banda, titulo, esquerda, topo, largura);
    return campo(banda, coluna, esquerda, topo + 3, largura, formato);
}

inline void iniciar(report::Report& r, const QString& nome, const QString& titulo, const QString& dados)
{
    r.name = nome;
    r.title = titulo;
    r.page = report::PageSetup::a4();
    r.dataset = dados;
}

// A logo already read, or an image switched off, is left as it is; a failure leaves it empty.
inline void carregarLogotipo(report::ImageItem& logo)
{
    if (!logo.visible || !logo.picture.isNull())
        return;
    try {
        logo.picture = LogotipoEmpresa();
    } catch (const std::exception&) {
    }
}

} // namespace zorva::relatorio
