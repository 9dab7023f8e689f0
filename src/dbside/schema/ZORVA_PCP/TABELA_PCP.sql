-- Production tables: one production run of a product family.
CREATE TABLE ZORVA_PCP.TABELA_PCP (
    ID_TABELA_PCP  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_FAMILIA     NUMBER(10),
    -- The table's operation ('C' reclassification), its company and when it was made.
    OPERACAO        VARCHAR2(1),
    CODIGO_EMPRESA  NUMBER(4),
    DATA_CRIACAO    DATE
);
