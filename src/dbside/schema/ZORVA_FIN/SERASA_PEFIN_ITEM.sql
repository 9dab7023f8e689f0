-- A title sent to the credit bureau (PEFIN) and the boleto printed for it: the PDF, its typeable
-- line, the eight message lines and the payment place.
CREATE TABLE ZORVA_FIN.serasa_pefin_item (
    ID_SERASA_PEFIN_ITEM       NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_TITULO_RECEBER  NUMBER(10),
    BOLETO_IMPRESSO            BLOB,
    NOME_ARQUIVO               VARCHAR2(200),
    LINHA_DIGITAVEL            VARCHAR2(60),
    LINHA_INSTRUCAO_1          VARCHAR2(70),
    LINHA_INSTRUCAO_2          VARCHAR2(70),
    LINHA_INSTRUCAO_3          VARCHAR2(70),
    LINHA_INSTRUCAO_4          VARCHAR2(70),
    LINHA_INSTRUCAO_5          VARCHAR2(70),
    LINHA_INSTRUCAO_6          VARCHAR2(70),
    LINHA_INSTRUCAO_7          VARCHAR2(70),
    LINHA_INSTRUCAO_8          VARCHAR2(70),
    LOCAL_PAGAMENTO            VARCHAR2(70),
    -- The item as its remittance keeps it: the remittance, the kind of communication ("B" with
    -- a boleto), the boleto's company, dates, value, species and number, its base date, and the
    -- temporary title made to print it (empty outside the printing).
    ID_SERASA_PEFIN            NUMBER(10),
    INDICADOR_TIPO_COMUNICADO  VARCHAR2(1),
    CODIGO_EMPRESA             NUMBER(4),
    DATA_EMISSAO               DATE,
    DATA_VENCIMENTO            DATE,
    VALOR_BOLETO               NUMBER(15,2),
    ID_ESPECIE_COBRANCA        NUMBER(10),
    SEQUENCIAL_TITULO_GERADO   NUMBER(10),
    NUMERO_TITULO              VARCHAR2(30),
    NUMERO_TITULO_BANCO        VARCHAR2(30),
    DATA_BASE                  DATE
);
