-- The approval attachment of a manual receivable title: the PDF report stored when the title
-- was sent for approval. One row per title; a new report replaces the previous one.
CREATE TABLE ZORVA_FIN.TITULO_RECEBER_ANEXO (
    ID_TITULO_RECEBER_ANEXO    NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_TITULO_RECEBER  NUMBER(10) NOT NULL,
    NOME_RELATORIO             VARCHAR2(100),
    RELATORIO_APROVACAO        BLOB
);
