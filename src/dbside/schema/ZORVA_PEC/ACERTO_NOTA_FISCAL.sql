-- The incoming invoices of a cattle settlement; TIPO_NOTA "F" the producer's invoice, "P" the
-- purchase invoice the company issues.
CREATE TABLE ZORVA_PEC.ACERTO_NOTA_FISCAL (
    ID_ACERTO_NOTA_FISCAL    NUMBER(10) NOT NULL PRIMARY KEY,
    ID_ACERTO                NUMBER(10) NOT NULL,
    SEQUENCIAL_NOTA_ENTRADA  NUMBER(10) NOT NULL,
    TIPO_NOTA                VARCHAR2(1)
);
