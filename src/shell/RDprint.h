#pragma once
// The text-mode page of dot-matrix forms: a grid of lines and columns (lines per inch and
// characters per inch as the form is printed) into which texts are put at a line and column
// while the job is open. Closing the job shows it in the preview window (the grid drawn on a page
// of the grid's size), or sends its characters untouched to the printer's queue, one form feed
// after each page; the same page can be written to a PDF file.
#include "platform/report/Report.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace zorva {

enum TFonteRDprint {
    comp17, // compressed, 17 characters per inch
    normal  // 10 characters per inch
};

class TRDprint : public QObject {
    Q_OBJECT
public:
    explicit TRDprint(QObject* owner = nullptr, const QString& name = QStringLiteral("RDprint1"));
    ~TRDprint() override;

    int TamanhoQteLinhas = 44;
    int TamanhoQteColunas = 142;
    int TamanhoQteLPP = 6;      // lines per inch
    int FonteTamanhoPadrao = 17; // characters per inch
    bool Preview = true;
    bool RemoveAcentos = true;
    int Copias = 1;
    QString Impressora; // empty: the default printer
    QString Titulo;

    // Starts a job on an empty page of the current size.
    void Abrir();
    // Puts the text at line and column (both from 1) of the current page, without its control
    // characters; what falls outside the grid is cut off.
    void ImpF(int linha, int coluna, const QString& texto, TFonteRDprint fonte = comp17);
    // Ends the job: the preview window, or the characters to the printer's queue.
    void Fechar();
    bool Aberto() const { return aberto_; }

    // The page as the printer gets it: one text line per grid line, blanks where nothing was put.
    QStringList Linhas() const { return linhas_; }
    // The page drawn as the preview shows it.
    report::Report& Relatorio() { return relatorio_; }
    void GravaPdf(const QString& arquivo);

private:
    void item(int linha, int coluna, const QString& texto, TFonteRDprint fonte);
    QByteArray bytes() const;

    bool aberto_ = false;
    QStringList linhas_;
    report::Report relatorio_;
};

} // namespace zorva
