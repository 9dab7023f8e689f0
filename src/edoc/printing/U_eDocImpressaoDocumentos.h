#pragma once
// Documentos que acompanham o CT-e (TF_eDocImpressaoDocumentos, "Impressão de Documentos"): para
// os CT-es da chave 16 da lista de chaves, quais dos quatro tipos existem (contrato de prestação
// de serviço, declaração, carta frete, abastecimento da viagem); o usuário marca os tipos e
// visualiza ou imprime. Contratos e declarações são modelos de documento rodados um CT-e por vez
// (o CT-e vai na chave 17); a carta frete e o abastecimento são da tela do gerenciador (F_eDoc).
#include "DocumentoModelo.h"
#include "ImpressoesGerenciador.h"

#include "shell/C_Print_Form5.h"

#include <memory>

namespace zorva {

namespace db {
class Dataset;
}

namespace report {
class Report;
}

namespace ui {
class TCheckBox;
}

// Chaves da lista ZORVA.CLAUSULA_IN: os CT-es da tela e o CT-e do documento em impressão.
inline constexpr int kChaveCtesDocumentos = 16;
inline constexpr int kChaveCteDocumento = 17;

class TF_eDocImpressaoDocumentos : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_eDocImpressaoDocumentos(QWidget* owner = nullptr);
    ~TF_eDocImpressaoDocumentos() override;

    ui::TCheckBox* chkContrato;
    ui::TCheckBox* chkDeclaracao;
    ui::TCheckBox* chkCartaFrete;
    ui::TCheckBox* chkAbastecimento;
    db::Dataset* ppQ_Reports;

    QString Software;
    int cont = 0;
    QString DiretorioTemp;
    std::unique_ptr<QTemporaryDir> pastaTemporaria_;
    std::unique_ptr<report::Report> CurrentReport;
    std::unique_ptr<CopiasDocumento> DocWord;
    // As cópias já mostradas, apagadas quando a tela fecha.
    CopiasMostradas CopiasVisualizadas;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void B_VisualizaClick(QObject* Sender);
    // Os detalhes da consulta mestre seguem a linha atual dela.
    void AtualizaDetalhes(db::Dataset& DataSet);
    void FechaOffice();

private:
    void montaTela();
    bool documentoMarcado() const;
    void verificaAutorizacao();
    // Um contrato ou declaração; falso quando não saiu inteiro.
    bool imprimeModelo(bool imprime);
    void criaComponentes(double idModelo);
    void liberaComponentes(double idModelo);
    db::Dataset* consulta(const QString& nome) const;
    bool relatorio(double idModelo, bool imprime);
    bool documento(double idModelo, bool imprime);
};

extern TF_eDocImpressaoDocumentos* F_eDocImpressaoDocumentos;

} // namespace zorva
