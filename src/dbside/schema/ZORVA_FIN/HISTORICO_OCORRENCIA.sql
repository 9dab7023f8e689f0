-- Occurrences recorded on the payable titles. COMPLEMENTO: "." when the kind takes none.
-- SEQUENCIAL_NOTA_ENTRADA and ORIGEM ("A" generated) mark occurrences generated from an inbound
-- invoice.
CREATE TABLE ZORVA_FIN.HISTORICO_OCORRENCIA (
    ID_HISTORICO_OCORRENCIA  NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_TITULO_PAGAR  NUMBER(10) NOT NULL,
    ID_OCORRENCIA_PAGAR      NUMBER(10) NOT NULL REFERENCES ZORVA_FIN.OCORRENCIA_PAGAR (ID_OCORRENCIA_PAGAR),
    DATA                     DATE,
    DATA_CRIACAO             DATE,
    USUARIO                  VARCHAR2(30),
    COMPLEMENTO              VARCHAR2(60) NOT NULL,
    OBSERVACAO               VARCHAR2(1024),
    SEQUENCIAL_NOTA_ENTRADA  NUMBER(10),
    ORIGEM                   VARCHAR2(1)
);
