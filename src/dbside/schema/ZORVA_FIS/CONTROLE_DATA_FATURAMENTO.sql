-- Invoicing dates of a company: SITUACAO "A" open, "F" closed, "P" or null not opened yet.
CREATE TABLE ZORVA_FIS.CONTROLE_DATA_FATURAMENTO (
    DATA_FATURAMENTO  DATE NOT NULL,
    CODIGO_EMPRESA    NUMBER(4) NOT NULL,
    SITUACAO          VARCHAR2(1)
);
