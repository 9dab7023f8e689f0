-- Products sold: the units per box and whether shipments are counted (for sales by the box).
CREATE TABLE ZORVA_VEN.PRODUTO (
    SEQUENCIAL_PRODUTO             NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_PRODUTO                 VARCHAR2(60),
    QUANTIDADE_EMBALAGEM           NUMBER(10),
    APURACAO_QUANTIDADE_EXPEDIDA   NUMBER(1),
    -- Description; 1 when the loading list ships the composition of the product.
    DESCRICAO                      VARCHAR2(250),
    ROMANEIO_COMPOSICAO            NUMBER(1),
    -- Sanitary certificates: the product's name there, its package kind and 1 for edible products.
    DESCRICAO_CERTIFICADO          VARCHAR2(120),
    ESPECIE_VOLUME                 VARCHAR2(60),
    COMESTIVEL                     NUMBER(1),
    -- The material the product is stocked as.
    CODIGO_MATERIAL                NUMBER(10),
    -- Unit, package and the tares of the product ("CCO" products ship without package tare), and its bar code.
    CODIGO_UNIDADE_MEDIDA  NUMBER(10),
    ID_EMBALAGEM           NUMBER(10),
    TIPO_CLASSIFICACAO     VARCHAR2(5),
    EMBALAGEM_INDIVIDUAL   NUMBER(15,3),
    EMBALAGEM_COLETIVA     NUMBER(15,3),
    TARA_PRODUCAO          NUMBER(15,3),
    CODIGO_BARRA           VARCHAR2(20),
    -- Net weight of a unit and the unit the product is weighed in ('KG').
    PESO_LIQUIDO           NUMBER(15,3),
    CODIGO_UNIDADE_PESO    VARCHAR2(6),
    -- The product line, the gross weight of a unit and whether it may load the day's production.
    SEQUENCIAL_LINHA               NUMBER(10),
    PESO_BRUTO                     NUMBER(15,3),
    PERMITE_CARREGAR_PRODUCAO_DIA  NUMBER(1)
);
