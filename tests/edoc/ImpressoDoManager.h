#pragma once
// A document's print as the manager gives it (its PDF address, then the file), checked the way a
// reader sees it: the texts expected on the page, the key in groups of four and the one bar code,
// read back with zbarimg, equal to the key.
#include "PdfProbe.h"

#include "edoc/eDoc/U_eDoc.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace zorva::edoc_test {

inline void confereImpressoDoManager(TF_eDoc& tela, TipoDocumentoManager tipo, const QString& chave, const QString& pdf,
                                     const QStringList& trechos)
{
    const QString endereco = tela.IdHTTP1.executar(CatalogoManager::imprimePDF(tipo, chave)).trimmed();
    ASSERT_TRUE(tela.IdHTTP1.cliente().download(endereco, pdf).isSuccess()) << endereco.toStdString();
    const QString texto = report::testing::pdfText(pdf);
    for (const QString& trecho : trechos + QStringList{chave.left(4) + u' ' + chave.mid(4, 4) + u' ' + chave.mid(8, 4)})
        EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n" << texto.toStdString();
    EXPECT_TRUE(QString(texto).remove(u' ').contains(chave)) << texto.toStdString();
    EXPECT_EQ(report::testing::pdfBarcodes(pdf, 1, 200).join(u' '), QStringLiteral("CODE-128:") + chave);
}

} // namespace zorva::edoc_test
