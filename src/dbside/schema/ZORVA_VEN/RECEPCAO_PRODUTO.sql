-- Physical receptions of goods coming back; TIPO_RECEPCAO 'N' normal; closed once
-- DATA_ENCERRAMENTO is set. SEQUENCIAL_NOTA_SAIDA: the outbound note the goods left with.
CREATE TABLE ZORVA_VEN.RECEPCAO_PRODUTO (
    ID_RECEPCAO_PRODUTO    NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA         NUMBER(4),
    TIPO_RECEPCAO          VARCHAR2(1),
    DATA_RECEPCAO          DATE,
    DATA_ENCERRAMENTO      DATE,
    SEQUENCIAL_NOTA_SAIDA  NUMBER(10),
    -- The inbound invoice received: its number, series and supplier.
    NOTA_ENTRADA        NUMBER(10),
    SERIE_NOTA_ENTRADA  VARCHAR2(3),
    CODIGO_FORNECEDOR   NUMBER(10)
);
