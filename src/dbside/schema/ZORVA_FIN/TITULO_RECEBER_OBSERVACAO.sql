-- Observations of a receivable title kept by cooperatives: day, invoice number, series and value.
CREATE TABLE ZORVA_FIN.TITULO_RECEBER_OBSERVACAO (
    ID_TITULO_RECEBER_OBSERVACAO  NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_TITULO_RECEBER     NUMBER(10),
    OBSERVACAO1                   VARCHAR2(100),
    OBSERVACAO2                   VARCHAR2(100),
    OBSERVACAO3                   VARCHAR2(100),
    OBSERVACAO4                   VARCHAR2(100)
);
