-- Export containers of an order: the export registration (NUMERO_RE) and whether the goods were
-- bought from others for an indirect export.
CREATE TABLE ZORVA_VEN.CONTAINER (
    SEQUENCIAL_CONTAINER  NUMBER(10) NOT NULL PRIMARY KEY,
    NUMERO_PEDIDO         NUMBER(10),
    NUMERO_RE             VARCHAR2(20),
    EXPORTACAO_INDIRETA   NUMBER(1)
);
