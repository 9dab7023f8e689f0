#pragma once
// Impressão de modelos de documento (TF_ImprimeDocumento, "Impressão de Documentos"): o usuário
// escolhe um modelo, a tela monta um controle por parâmetro do modelo, e "&Visualiza" ou
// "&Imprime" transformam as consultas gravadas do modelo em consultas vivas ligadas a esses
// parâmetros e mostram ou imprimem o relatório do modelo, ou preenchem o documento do
// processador de texto (uma cópia por linha das consultas mestre). Outras telas rodam um modelo
// sem mostrar a tela (ImprimeDocumentoSemTela, VisualizaDocumentoSemTela).
#include "DocumentoModelo.h"

#include "shell/C_Print_Form5.h"

#include <memory>

namespace zorva {

namespace db {
class Dataset;
class Params;
}

namespace report {
class Report;
}

namespace ui {
class TEdit;
class TGroupBox;
class TLabel;
}

class TF_ImprimeDocumento : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_ImprimeDocumento(QWidget* owner = nullptr);
    ~TF_ImprimeDocumento() override;

    ui::TEdit* edtDocumento;
    ui::TLabel* lblDocumento;
    ui::TSpeedButton* btnDocumento;
    ui::TGroupBox* gbParametros;
    db::Dataset* qryParametros;
    db::Dataset* Q_Reports;

    QString NovoDocumento;
    QString AntigoDocumento;
    QString DiretorioTemp;
    std::unique_ptr<QTemporaryDir> pastaTemporaria_;
    std::unique_ptr<report::Report> CurrentReport;
    // As cópias do documento em preparo ou em vista.
    std::unique_ptr<CopiasDocumento> DocWord;
    // As cópias já mostradas, apagadas quando a tela fecha.
    CopiasMostradas CopiasVisualizadas;

    // Imprimem ou mostram o modelo sem que o usuário toque na tela: cada item de Params dá o
    // valor do controle de parâmetro de mesmo nome.
    void ImprimeDocumentoSemTela(double ID, const db::Params& Params, QObject* Sender);
    void VisualizaDocumentoSemTela(double ID, const db::Params& Params, QObject* Sender);

    void btnDocumentoClick(QObject* Sender);
    void edtDocumentoExit(QObject* Sender);
    void edtDocumentoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void edtDocumentoChange(QObject* Sender);
    void edtDocumentoEnter(QObject* Sender);
    void B_VisualizaClick(QObject* Sender);
    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender);

    // Os controles dos parâmetros.
    void MontaParametros(double idModelo);
    void LimpaParametros();
    QString BuscaComandoPesquisa(double idModelo, const QString& nomeParametro);
    void ParametroExit(QObject* Sender);
    void ParametroKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void PesquisaParametroClick(QObject* Sender);
    void PesquisaListaValoresClick(QObject* Sender);
    void ListaValoresKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

    // Os componentes de uma execução: "RBqry_" + NOME (consulta) e "RBds_" + NOME (fonte).
    void CriaComponentesModelo(const QString& tipo, double idModelo);
    void AtribuiParametros(const QString& tipo, double idModelo);
    void LiberaComponentesModelo(double idModelo);
    db::Dataset* ConsultaExecucao(const QString& nome) const;

    // O caminho do relatório.
    void CriaRelatorio();
    void VisualizaRelatorio(double idModelo);
    void ImprimeRelatorio(double idModelo);

    // O caminho do processador de texto.
    QString VerificaSoftware();
    void VisualizaDocumentoOffice(QObject* Sender, double idModelo);
    void ImprimeDocumentoOffice(QObject* Sender, double idModelo);
    // Grava o modelo na pasta temporária e prepara as cópias; falso quando não foi possível.
    bool PreparaDocumentoWord(QObject* Sender, double idModelo);
    void FechaOffice();

private:
    void montaTela();
    void executaModelo(QObject* Sender, bool imprime);
    void executaSemTela(double ID, const db::Params& Params, bool imprime);
    void preparaRelatorio(double idModelo);
    QString arquivoModelo() const;
    QWidget* controleParametro(const QString& nome) const;
    void abreConsulta(db::Dataset& consulta, double idModelo);
    void tipaParametros(db::Dataset& consulta, double idModelo, db::Dataset& parametros);
};

extern TF_ImprimeDocumento* F_ImprimeDocumento;

} // namespace zorva
