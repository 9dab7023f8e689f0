-- Fiscal document models ("55" NF-e, "01" and "04" paper invoices, "99" others, ...).
CREATE TABLE ZORVA_FIS.MODELO_DOCUMENTO_EFD (
    ID_MODELO_DOCUMENTO_EFD  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO                   VARCHAR2(2),
    DESCRICAO                VARCHAR2(100),
    -- 1 for the electronic models (55, 57, 65 ...).
    ELETRONICO               NUMBER(1)
);
